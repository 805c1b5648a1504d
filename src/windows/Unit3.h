/*
 * Declares the closing form, whose button closes the window and whose FormClose handler then
 * terminates the application.
 */
#pragma once

#include "toolkit/Vcl.h"

// The reveal: the joke explained, and OK.
class TTitlePelk : public fw::TForm {
 public:
  static fw::LayoutText Layout();
  explicit TTitlePelk(fw::TApplication& application);
  std::string_view ClassName() const override { return "TTitlePelk"; }

  fw::TBitBtn* BitBtn1 = nullptr;
  fw::TLabel* Label1 = nullptr;
  fw::TLabel* Label2 = nullptr;
  fw::TLabel* Label3 = nullptr;
  fw::TLabel* Label4 = nullptr;
  fw::TLabel* Label5 = nullptr;
  fw::TLabel* Label6 = nullptr;
  fw::TLabel* Label7 = nullptr;
  fw::TLabel* Label8 = nullptr;
  fw::TLabel* Label9 = nullptr;

  void BitBtn1Click(fw::TObject* Sender);
  void Label2Click(fw::TObject* Sender);
  void FormClose(fw::TObject* Sender);
};

// Stays null until the warning's first frame is painted, because CreateProgramForms puts off
// building this form.
extern TTitlePelk* TitlePelk;
