#pragma once

#include "toolkit/Control.h"

namespace fw {

// Text on its parent's background. With AutoSize it takes the size of its text, keeping its left
// and top edge.
class TLabel : public TControl {
 public:
  explicit TLabel(TForm& form);
  std::string_view ClassName() const override { return "TLabel"; }

  void SetAutoSize(bool autoSize);

  void Paint(Canvas& canvas, TextSystem& textSystem, TPoint origin) const override;

 protected:
  void TextChanged() override;

 private:
  bool autoSize_ = true;
};

}  // namespace fw
