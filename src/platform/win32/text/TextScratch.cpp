/*
 * Draws white text on black through GDI into a 32-bit image in memory and reads one byte per pixel
 * back out of it. The constructor sets the context's drawing state once; each Render then has Grow
 * make the image large enough, blackens the part it uses, draws, and copies the coverage out.
 * Image and result buffer are reused, so what Render returns holds until the next Render.
 */
#include "platform/win32/text/TextScratch.h"

#include <algorithm>
#include <stdexcept>

namespace fw {

TextScratch::TextScratch() : dc_(CreateCompatibleDC(nullptr)) {
  if (!dc_) throw std::runtime_error("Cannot create a device context to draw text in");
  SetBkMode(Dc(), TRANSPARENT);
  SetTextAlign(Dc(), TA_TOP | TA_LEFT | TA_NOUPDATECP);
  SetTextColor(Dc(), RGB(255, 255, 255));
}

TextScratch::~TextScratch() {
  // GDI does not delete a bitmap that is still selected into a context, so ours comes out here,
  // before the members are destroyed.
  if (original_) SelectObject(Dc(), original_);
}

void TextScratch::Grow(int width, int height) {
  if (width <= width_ && height <= height_) return;
  // Neither side ever shrinks: 100x20 followed by a request for 50x30 gives 100x30.
  width = std::max(width, width_);
  height = std::max(height, height_);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, like our canvas
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(Dc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    throw std::runtime_error("Cannot create a " + std::to_string(width) + "x" +
                             std::to_string(height) + " image to draw text in");
  }
  HGDIOBJ previous = SelectObject(Dc(), bitmap);
  if (!original_) original_ = previous;
  // The old bitmap is deleted here, after the new one has taken its place in the context.
  bitmap_.reset(bitmap);
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
}

const std::vector<std::uint8_t>& TextScratch::Render(HFONT font, int width, int height, int x,
                                                     int y, const std::wstring& text,
                                                     const std::vector<INT>& advances) {
  Grow(width, height);
  // Rows lie width_ pixels apart, even when this text needs fewer.
  for (int row = 0; row < height; ++row) std::fill_n(bits_ + row * width_, width, 0u);
  const HGDIOBJ previous = SelectObject(Dc(), font);
  const RECT area{0, 0, width, height};
  ExtTextOutW(Dc(), x, y, ETO_CLIPPED, &area, text.data(), static_cast<UINT>(text.size()),
              advances.data());
  SelectObject(Dc(), previous);
  GdiFlush();  // GDI may still be drawing into the bits
  coverage_.resize(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    const std::uint32_t* pixels = bits_ + row * width_;
    std::uint8_t* out = coverage_.data() + static_cast<std::size_t>(row) * width;
    // Greyscale text is white in every channel alike: green stands for all three.
    for (int col = 0; col < width; ++col) out[col] = static_cast<std::uint8_t>(pixels[col] >> 8);
  }
  return coverage_;
}

}  // namespace fw
