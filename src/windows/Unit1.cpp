/*
 * Runs the show from timer handlers that share one piece of state, the caption of the time label.
 * Timer2Timer counts it down, while Timer5Timer polls it to start sounds and switch windows; the
 * other timers only animate. The constructor publishes fields and handlers under the names by
 * which the layout can refer to them.
 */
#include "windows/Unit1.h"

#include "windows/Resources.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"

using namespace fw;

TTitleOS* TitleOS = nullptr;

LayoutText TTitleOS::Layout() { return {"Unit1.layout", EmbeddedResource("Unit1.layout")}; }

TTitleOS::TTitleOS(TApplication& application) : TForm(application) {
  PublishField("Vnimanie", Vnimanie);
  PublishField("Label1", Label1);
  PublishField("Label2", Label2);
  PublishField("Label3", Label3);
  PublishField("time", time);
  PublishField("Lab1", Lab1);
  PublishField("Lab2", Lab2);
  PublishField("Lab3", Lab3);
  PublishField("GroupBox1", GroupBox1);
  PublishField("Timer1", Timer1);
  PublishField("Timer2", Timer2);
  PublishField("Label4", Label4);
  PublishField("Label5", Label5);
  PublishField("Label6", Label6);
  PublishField("Label7", Label7);
  PublishField("Timer3", Timer3);
  PublishField("Progress", Progress);
  PublishField("Timer4", Timer4);
  PublishField("Timer5", Timer5);
  PublishField("MediaPlayer1", MediaPlayer1);
  PublishField("MediaPlayer2", MediaPlayer2);
  PublishField("MediaPlayer3", MediaPlayer3);
  PublishHandler("Timer1Timer", &TTitleOS::Timer1Timer);
  PublishHandler("Timer2Timer", &TTitleOS::Timer2Timer);
  PublishHandler("Timer3Timer", &TTitleOS::Timer3Timer);
  PublishHandler("Timer4Timer", &TTitleOS::Timer4Timer);
  PublishHandler("Timer5Timer", &TTitleOS::Timer5Timer);
  PublishHandler("FormCreate", &TTitleOS::FormCreate);
}

// The heading blinks.
void TTitleOS::Timer1Timer(TObject*) {
  if (Vnimanie->Visible())
    Vnimanie->Hide();
  else
    Vnimanie->Show();
}

// The countdown step; the label's text is the count.
void TTitleOS::Timer2Timer(TObject*) {
  // The caption must always hold a whole number. The count runs on below zero, from 0 to -1 and so
  // on, which the cue at -3 relies on.
  time->SetCaption(IntToStr(StrToInt(time->Caption()) - 1));
  if (time->Caption() == "20") {
    Lab1->Hide();
    Lab2->Show();
  } else if (time->Caption() == "10") {
    Lab2->Hide();
    Lab3->Show();
  }
}

// The group box caption flashes red and green.
void TTitleOS::Timer3Timer(TObject*) {
  // Any colour other than clRed turns red first, whatever the layout set.
  if (GroupBox1->Font().Color() == clRed)
    GroupBox1->Font().SetColor(clGreen);
  else
    GroupBox1->Font().SetColor(clRed);
}

void TTitleOS::Timer4Timer(TObject*) { Progress->SetPosition(Progress->Position() + 1); }

// The cues, and the hand-over to the other windows at the end of the count.
void TTitleOS::Timer5Timer(TObject*) {
  // Cues match the exact text, so this timer must tick while the count stands at 7, 0 and -3; a
  // value passed between two ticks loses its step.
  if (time->Caption() == "7") {
    MediaPlayer1->Play();
  } else if (time->Caption() == "0") {
    // Only the window goes: this form's timers must keep running to bring the count to -3.
    TitleOS->Hide();
    Black->Show();
    MediaPlayer2->Play();
  } else if (time->Caption() == "-3") {
    Black->Hide();
    // TitlePelk is built after the warning's first paint, so it must exist before the count gets
    // here.
    TitlePelk->Show();
    MediaPlayer3->Play();
  }
}

void TTitleOS::FormCreate(TObject*) {
  SetTop(169);
  SetLeft(300);
}
