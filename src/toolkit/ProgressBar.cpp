/*
 * Keeps a position within a range and draws it as a row of equal blocks in a sunken well. SetMin
 * and SetMax both pass through SetPosition, which clamps the position and invalidates only the
 * strip that changed. Blocks turns the position into a count for both SetPosition and Paint, so
 * the repainted strip matches what is drawn.
 */
#include "toolkit/ProgressBar.h"

#include <algorithm>

#include "toolkit/Bevels.h"
#include "toolkit/Form.h"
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
  // A Min above Max drags Max up with it; std::clamp in SetPosition needs min_ <= max_.
  max_ = std::max(max_, min_);
  SetPosition(position_);
  // A new range can change the block count while the position stays put, and SetPosition then
  // returns early, so the whole bar is repainted.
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
  const int before = Blocks();
  position_ = position;
  // Whole blocks are drawn: a step within the last one changes no pixel.
  const int after = Blocks();
  if (before == after || !Showing()) return;
  const TRect well = Well(OriginOnForm());
  const int first = std::min(before, after), last = std::max(before, after);
  // Going from 3 blocks to 5 repaints from the left of block 3 up to where block 5 would start,
  // cut at the well's edge.
  Form().InvalidateRect({well.left + first * BlockPitch(), well.top,
                         std::min(well.left + last * BlockPitch(), well.right), well.bottom});
}

TRect TProgressBar::Well(TPoint origin) const {
  return {origin.x + 2, origin.y + 2, origin.x + Width() - 2, origin.y + Height() - 2};
}

// Blocks two thirds as wide as the well is high, two pixels apart, as the classic bar draws them.
int TProgressBar::BlockWidth() const { return std::max(2, (Height() - 4) * 2 / 3); }

int TProgressBar::Blocks() const {
  if (max_ == min_ || position_ == min_) return 0;
  const int filled =
      static_cast<int>(static_cast<long long>(Width() - 4) * (position_ - min_) / (max_ - min_));
  // Rounds up, so a block just begun is counted: a bar 19 high has a pitch of 12, and 12 filled
  // pixels give 1 block, 13 give 2.
  return filled <= 0 ? 0 : (filled - 1) / BlockPitch() + 1;
}

void TProgressBar::Paint(Canvas& canvas, TextSystem&, TPoint origin) const {
  TRect area = TRect::FromSize(origin.x, origin.y, Width(), Height());
  canvas.FillRect(area, ColorToPixel(clBtnFace));
  DrawSunkenEdge(canvas, area);
  const TRect well = Well(origin);
  Pixel ink = ColorToPixel(clHighlight);
  for (int i = 0, blocks = Blocks(); i < blocks; ++i) {
    const int x = well.left + i * BlockPitch();
    canvas.FillRect({x, well.top + 1, std::min(x + BlockWidth(), well.right), well.bottom - 1},
                    ink);
  }
}

}  // namespace fw
