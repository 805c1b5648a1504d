/*
 * Encodes pixels as 8-bit PNG through libpng. Both WritePng overloads hand a row-filling callback
 * to WriteRows, which owns the file handle and the libpng structs and calls back once per row, top
 * to bottom, reusing one buffer. SnapshotForm first paints into a pixel buffer in memory, then
 * takes the canvas route. Failures surface as std::runtime_error naming the file.
 */
#include "png/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "toolkit/Form.h"

namespace fw {

namespace {

// Writes width x height pixels of 3 (RGB) or 4 (RGBA) bytes, each row filled in by `fill`.
void WriteRows(const std::filesystem::path& file, int width, int height, bool alpha,
               const std::function<void(int y, png_byte* row)>& fill) {
  auto fail = [&](const char* why) {
    return std::runtime_error("Cannot write " + file.string() + ": " + why);
  };
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
  if (!out) throw fail("cannot create the file");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info covers both failed allocations; png_destroy_write_struct accepts a null png.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw fail("out of memory");
  }
  std::vector<png_byte> row(static_cast<size_t>(width) * (alpha ? 4 : 3));
  // With no error handlers installed, libpng reports errors by jumping back here. The row buffer
  // is built before this point so that a jump never bypasses its destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw fail("write error");
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    fill(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes can still fail to reach the disk, and the fclose run by unique_ptr reports
  // nothing.
  if (std::fflush(out.get()) != 0) throw fail("write error");
}

// Drops the top byte: 0xFF8000 becomes 255, 128, 0.
void PutRgb(Pixel p, png_byte* out) {
  out[0] = (p >> 16) & 0xFF;
  out[1] = (p >> 8) & 0xFF;
  out[2] = p & 0xFF;
}

}  // namespace

void WritePng(const Canvas& canvas, const std::filesystem::path& file) {
  WriteRows(file, canvas.Width(), canvas.Height(), false, [&](int y, png_byte* row) {
    for (int x = 0; x < canvas.Width(); ++x) PutRgb(canvas.At(x, y), row + x * 3);
  });
}

void WritePng(const Icon& icon, const std::filesystem::path& file) {
  WriteRows(file, icon.width, icon.height, true, [&](int y, png_byte* row) {
    for (int x = 0; x < icon.width; ++x) {
      const size_t i = static_cast<size_t>(y) * icon.width + x;
      // Transparent pixels become black with alpha 0, so their stored colour never reaches the
      // file.
      PutRgb(icon.transparent[i] ? 0 : icon.pixels[i], row + x * 4);
      row[x * 4 + 3] = icon.transparent[i] ? 0 : 0xFF;
    }
  });
}

void SnapshotForm(const TForm& form, const std::filesystem::path& file, PixelScale scale) {
  const int width = scale.ToDevice(form.ClientWidth()),
            height = scale.ToDevice(form.ClientHeight());
  std::vector<Pixel> pixels(static_cast<size_t>(width) * height);
  // The canvas paints through this raw pointer, so pixels must outlive it and keep its size.
  Canvas canvas(pixels.data(), width, height, width, scale);
  form.PaintTo(canvas);
  WritePng(canvas, file);
}

}  // namespace fw
