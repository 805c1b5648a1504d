/*
 * Declares the main form, with its components as public pointers and its events as methods taking
 * the sender. Both become reachable by name only through the constructor's publishing calls, so a
 * component or handler added here needs a matching call there.
 */
#pragma once

#include "toolkit/Vcl.h"

// The warning window: the countdown, its blinking and flashing, the sound cues, and the hand-over
// to the dark cover and the congratulations window.
class TTitleOS : public fw::TForm {
 public:
  static fw::LayoutText Layout();
  explicit TTitleOS(fw::TApplication& application);
  std::string_view ClassName() const override { return "TTitleOS"; }

  fw::TLabel* Vnimanie = nullptr;
  fw::TLabel* Label1 = nullptr;
  fw::TLabel* Label2 = nullptr;
  fw::TLabel* Label3 = nullptr;
  // Its caption is the only store of the countdown.
  fw::TLabel* time = nullptr;
  fw::TLabel* Lab1 = nullptr;
  fw::TLabel* Lab2 = nullptr;
  fw::TLabel* Lab3 = nullptr;
  fw::TGroupBox* GroupBox1 = nullptr;
  fw::TTimer* Timer1 = nullptr;
  fw::TTimer* Timer2 = nullptr;
  fw::TLabel* Label4 = nullptr;
  fw::TLabel* Label5 = nullptr;
  fw::TLabel* Label6 = nullptr;
  fw::TLabel* Label7 = nullptr;
  fw::TTimer* Timer3 = nullptr;
  fw::TProgressBar* Progress = nullptr;
  fw::TTimer* Timer4 = nullptr;
  fw::TTimer* Timer5 = nullptr;
  fw::TMediaPlayer* MediaPlayer1 = nullptr;
  fw::TMediaPlayer* MediaPlayer2 = nullptr;
  fw::TMediaPlayer* MediaPlayer3 = nullptr;

  void Timer1Timer(fw::TObject* Sender);
  void Timer2Timer(fw::TObject* Sender);
  void Timer3Timer(fw::TObject* Sender);
  void Timer4Timer(fw::TObject* Sender);
  void Timer5Timer(fw::TObject* Sender);
  void FormCreate(fw::TObject* Sender);
};

// Null until CreateProgramForms creates the form; Timer5Timer hides the window through this
// pointer rather than through its own object.
extern TTitleOS* TitleOS;
