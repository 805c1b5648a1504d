#pragma once

#include "toolkit/Vcl.h"

// The dark cover laid over the top-left of the screen when the count reaches zero.
class TBlack : public fw::TForm {
 public:
  static constexpr std::string_view kLayout = "Unit2.layout";
  explicit TBlack(fw::TApplication& application);
  std::string_view ClassName() const override { return "TBlack"; }

  void FormCreate(fw::TObject* Sender);
};

extern TBlack* Black;
