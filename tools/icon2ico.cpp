// Turns the program's XPM icon into the .ico of the Windows executable's resources, at build time.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "IcoWriter.h"
#include "toolkit/Icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " ICON.xpm ICON.ico\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("Cannot open ") + argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    std::string ico = fw::EncodeIco(fw::ReadXpm(text.str()));
    std::ofstream out(argv[2], std::ios::binary);
    out << ico;
    if (!out.flush()) throw std::runtime_error(std::string("Cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    // A half-written icon would look up to date to the next build.
    std::remove(argv[2]);
    std::cerr << argv[0] << ": " << argv[1] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
