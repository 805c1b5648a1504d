// Turns the program's XPM icon into the PNG the desktop shows, at build time: one source for both.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "png/PngWriter.h"
#include "toolkit/Icon.h"

namespace {

std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("Cannot open ") + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fw::Icon ReadIcon(const char* name) {
  const std::string text = ReadFile(name);
  try {
    return fw::ReadXpm(text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string(name) + ": " + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " ICON.xpm ICON.png\n";
    return 2;
  }
  try {
    fw::WritePng(ReadIcon(argv[1]), argv[2]);
  } catch (const std::exception& e) {
    // A half-written icon would look up to date to the next build.
    std::remove(argv[2]);
    std::cerr << argv[0] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
