/*
 * Saves a canvas as an 8-bit RGB PNG, one row at a time. SnapshotForm first has a form paint
 * itself into a temporary canvas, then saves that. Failures to write throw std::runtime_error
 * naming the file.
 */
#include "platform/png/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/Form.h"

namespace fw {

void WritePng(const Canvas& canvas, const std::filesystem::path& file) {
  auto fail = [&](const char* why) {
    return std::runtime_error("Cannot write " + file.string() + ": " + why);
  };
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
  if (!out) throw fail("cannot create the file");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // A null png is accepted here, so one branch serves both failed allocations.
    png_destroy_write_struct(&png, nullptr);
    throw fail("out of memory");
  }
  // Allocated before setjmp: a longjmp out of libpng must not skip a C++ destructor, so create
  // nothing that owns memory below it.
  std::vector<png_byte> row(static_cast<size_t>(canvas.Width()) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw fail("write error");
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, canvas.Width(), canvas.Height(), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      Pixel p = canvas.At(x, y);
      row[x * 3] = (p >> 16) & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = p & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

void SnapshotForm(const TForm& form, const std::filesystem::path& file) {
  // Widening before the multiplication avoids int overflow. The pixels start at zero, so whatever
  // the form leaves unpainted is saved black.
  std::vector<Pixel> pixels(static_cast<size_t>(form.ClientWidth()) * form.ClientHeight());
  Canvas canvas(pixels.data(), form.ClientWidth(), form.ClientHeight(), form.ClientWidth());
  form.PaintTo(canvas);
  WritePng(canvas, file);
}

}  // namespace fw
