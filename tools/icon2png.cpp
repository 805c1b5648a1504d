// Turns the program's XPM icon into the PNG the desktop shows, at build time: one source for both.
#include <png.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Icon.h"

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

// RGBA, so that the XPM's "None" stays see-through on any panel or menu.
void WriteRgbaPng(const fw::Icon& icon, const char* name) {
  auto fail = [&](const char* why) {
    return std::runtime_error(std::string("Cannot write ") + name + ": " + why);
  };
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(name, "wb"), std::fclose);
  if (!out) throw fail("cannot create the file");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw fail("out of memory");
  }
  std::vector<png_byte> row(static_cast<size_t>(icon.width) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw fail("write error");
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, icon.width, icon.height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      const size_t i = static_cast<size_t>(y) * icon.width + x;
      const fw::Pixel p = icon.transparent[i] ? 0 : icon.pixels[i];
      row[x * 4] = (p >> 16) & 0xFF;
      row[x * 4 + 1] = (p >> 8) & 0xFF;
      row[x * 4 + 2] = p & 0xFF;
      row[x * 4 + 3] = icon.transparent[i] ? 0 : 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(out.get()) != 0) throw fail("write error");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " ICON.xpm ICON.png\n";
    return 2;
  }
  try {
    WriteRgbaPng(ReadIcon(argv[1]), argv[2]);
  } catch (const std::exception& e) {
    // A half-written icon would look up to date to the next build.
    std::remove(argv[2]);
    std::cerr << argv[0] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
