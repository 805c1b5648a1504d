#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace fw {

// A memory device context that text is measured in, with a scratch image that GDI draws text
// into, white on black, so that what each pixel took of white is the glyphs' coverage there.
class TextScratch {
 public:
  TextScratch();
  ~TextScratch();
  TextScratch(const TextScratch&) = delete;
  TextScratch& operator=(const TextScratch&) = delete;

  HDC Dc() const { return dc_.get(); }
  // Draws `text` in `font` with its cell's top-left at (x, y) of a width × height image, each
  // character `advances` on from the one before, and returns the image's coverage row by row.
  const std::vector<std::uint8_t>& Render(HFONT font, int width, int height, int x, int y,
                                          const std::wstring& text,
                                          const std::vector<INT>& advances);

 private:
  void Grow(int width, int height);

  struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
  };
  struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
  };
  std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter> dc_;
  std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter> bitmap_;
  HGDIOBJ original_ = nullptr;  // the context's own bitmap, put back before ours goes
  std::uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> coverage_;
};

}  // namespace fw
