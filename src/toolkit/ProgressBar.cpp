#include "toolkit/ProgressBar.h"

#include <algorithm>

#include "toolkit/Bevels.h"
#include "toolkit/paint/Canvas.h"

namespace fw {

TProgressBar::TProgressBar(TForm& form) : TControl(form) {
  PropertyTable& published = Published();
  published.Add<int>("Min", [this](int min) { SetMin(min); });
  published.Add<int>("Max", [this](int max) { SetMax(max); });
  published.Add<int>("Position", [this](int position) { SetPosition(position); });
  PublishTabOrder();
}

void TProgressBar::SetMin(int min) {
  if (min == min_) return;
  min_ = min;
  max_ = std::max(max_, min_);
  SetPosition(position_);
  Invalidate();
}

void TProgressBar::SetMax(int max) {
  if (max == max_) return;
  max_ = max;
  min_ = std::min(min_, max_);
  SetPosition(position_);
  Invalidate();
}

void TProgressBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  Invalidate();
}

void TProgressBar::Paint(Canvas& canvas, TextSystem&, TPoint origin) const {
  TRect area = TRect::FromSize(origin.x, origin.y, Width(), Height());
  canvas.FillRect(area, ColorToPixel(clBtnFace));
  DrawSunkenEdge(canvas, area);
  if (max_ == min_ || position_ == min_) return;
  // Blocks two thirds as wide as the well is high, two pixels apart, as the classic bar draws them.
  TRect well{area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
  int filled =
      static_cast<int>(static_cast<long long>(well.Width()) * (position_ - min_) / (max_ - min_));
  int block = std::max(2, well.Height() * 2 / 3);
  Pixel ink = ColorToPixel(clHighlight);
  for (int x = well.left; x < well.left + filled; x += block + 2) {
    int right = std::min({x + block, well.right});
    canvas.FillRect({x, well.top + 1, right, well.bottom - 1}, ink);
  }
}

}  // namespace fw
