/*
 * Builds each two-pixel edge from two nested one-pixel bevels, the inner one inset by one, and
 * chooses scheme colours that make it look etched, raised or sunken. The focus rectangle is
 * plotted separately, dot by dot.
 */
#include "toolkit/Bevels.h"

#include "toolkit/Colors.h"

namespace fw {

namespace {

// Top and left edges in one colour, bottom and right in the other.
void Bevel(Canvas& canvas, const TRect& r, Pixel topLeft, Pixel bottomRight) {
  canvas.HLine(r.left, r.right - 1, r.top, topLeft);
  canvas.VLine(r.left, r.top, r.bottom - 1, topLeft);
  // These two lines come last and run the full length, so the top-right and bottom-left corner
  // pixels take bottomRight.
  canvas.HLine(r.left, r.right, r.bottom - 1, bottomRight);
  canvas.VLine(r.right - 1, r.top, r.bottom, bottomRight);
}

TRect Inset(const TRect& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

}  // namespace

void DrawEtchedFrame(Canvas& canvas, const TRect& r) {
  Pixel shadow = ColorToPixel(clBtnShadow);
  Pixel light = ColorToPixel(clBtnHighlight);
  Bevel(canvas, r, shadow, light);
  // Swapping the two colours for the inner ring is what makes a groove.
  Bevel(canvas, Inset(r, 1), light, shadow);
}

void DrawRaisedEdge(Canvas& canvas, const TRect& r) {
  Bevel(canvas, r, ColorToPixel(clBtnHighlight), ColorToPixel(cl3DDkShadow));
  Bevel(canvas, Inset(r, 1), ColorToPixel(cl3DLight), ColorToPixel(clBtnShadow));
}

void DrawSunkenEdge(Canvas& canvas, const TRect& r) {
  Bevel(canvas, r, ColorToPixel(clBtnShadow), ColorToPixel(clBtnHighlight));
  Bevel(canvas, Inset(r, 1), ColorToPixel(cl3DDkShadow), ColorToPixel(cl3DLight));
}

void DrawFocusRect(Canvas& canvas, const TRect& r) {
  Pixel dot = ColorToPixel(clBlack);
  // Plots every second pixel from the left edge: left 0 and right 5 give dots at 0, 2 and 4.
  for (int x = r.left; x < r.right; x += 2) {
    canvas.SetPixel(x, r.top, dot);
    canvas.SetPixel(x, r.bottom - 1, dot);
  }
  for (int y = r.top; y < r.bottom; y += 2) {
    canvas.SetPixel(r.left, y, dot);
    canvas.SetPixel(r.right - 1, y, dot);
  }
}

}  // namespace fw
