#pragma once

#include "platform/Control.h"

namespace fw {

// Text on its parent's background. With AutoSize it takes the size of its text, keeping its left
// and top edge.
class TLabel : public TControl {
 public:
  using TControl::TControl;
  std::string_view ClassName() const override { return "TLabel"; }

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  bool SetProperty(std::string_view name, const PropertyValue& value) override;
  void Paint(Canvas& canvas, FontEngine& fonts, TPoint origin) const override;

 protected:
  void TextChanged() override;

 private:
  bool autoSize_ = true;
};

}  // namespace fw
