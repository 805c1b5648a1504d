#pragma once

#include "toolkit/Vcl.h"

// The dark cover laid over the top-left of the screen when the count reaches zero.
class TBlack : public fw::TForm {
 public:
  static fw::LayoutText Layout();
  explicit TBlack(fw::TApplication& application);
  std::string_view ClassName() const override { return "TBlack"; }

  void FormCreate(fw::TObject* Sender);
};

extern TBlack* Black;
