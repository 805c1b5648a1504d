#pragma once

#include "toolkit/Control.h"

namespace fw {

// A sunken well filled with blocks in proportion to Position within [Min, Max]. The position is
// always held inside the range.
class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TForm& form);
  std::string_view ClassName() const override { return "TProgressBar"; }

  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int min);
  void SetMax(int max);
  void SetPosition(int position);

  void Paint(Canvas& canvas, TextSystem& textSystem, TPoint origin) const override;

 private:
  // The sunken edge's inside, for the bar at `origin`.
  TRect Well(TPoint origin) const;
  int BlockWidth() const;
  int BlockPitch() const { return BlockWidth() + 2; }
  // How many blocks the position fills.
  int Blocks() const;

  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace fw
