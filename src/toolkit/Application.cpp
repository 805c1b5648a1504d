#include "toolkit/Application.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "toolkit/DrivePath.h"
#include "toolkit/ErrorBox.h"
#include "toolkit/Form.h"
#include "toolkit/LayoutBinder.h"

namespace fw {

TApplication::TApplication(Platform platform)
    : TComponent(nullptr), platform_(std::move(platform)) {
  timers_.SetNow(platform_.clock->Now());
}

// The forms and their sound players go before the platform they run on.
TApplication::~TApplication() {
  DestroyComponents();
  for (const std::function<void()>& clear : clearReferences_) clear();
}

MediaSystem& TApplication::Media() {
  if (!platform_.media) throw std::logic_error("this platform has no sound system");
  return *platform_.media;
}

WindowSystem& TApplication::GetWindowSystem() {
  if (!platform_.windowSystem)
    throw std::runtime_error("Cannot show a window: " + platform_.windowSystemError);
  return *platform_.windowSystem;
}

void TApplication::StartStep(std::string what) {
  if (platform_.startWatch) platform_.startWatch->Step(std::move(what));
}

void TApplication::StartForm(TForm& form, LayoutText layout) {
  timers_.SetNow(platform_.clock->Now());
  StartStep("building the window " + std::string(layout.file));
  LoadForm(form, ReadLayout(layout.text, layout.file), layout.file);
  StartStep("creating the window " + std::string(layout.file));
  form.CreateHandle();
}

void TApplication::FinishForm(std::unique_ptr<TForm> form, std::function<void()> clear) {
  TForm& adopted = Adopt(std::move(form));
  forms_.push_back(&adopted);
  clearReferences_.push_back(std::move(clear));
  if (!mainForm_) mainForm_ = &adopted;
}

void TApplication::KeepOnScreen(std::initializer_list<TRect> areas) {
  TRect area;
  for (const TRect& each : areas) area = area.Union(each);
  GetWindowSystem().KeepOnScreen(area);
}

void TApplication::AfterFirstPaint(std::function<void()> work) {
  if (firstPainted_)
    work();
  else
    afterFirstPaint_.push_back(std::move(work));
}

void TApplication::ShowMainForm() {
  StartStep("showing the first window");
  mainForm_->Show();
  PaintForms();
  firstPainted_ = true;
  if (!afterFirstPaint_.empty()) AwaitFirstFrame();
  // A failure here ends the run as any failure to start does (through Run's report, status 1).
  for (std::function<void()>& work : std::exchange(afterFirstPaint_, {})) work();
  if (platform_.startWatch) platform_.startWatch->Done();
}

// Under a window manager the first frame is seen only once the manager has mapped the window and
// it is put again: work done before that comes before it. A while at most (nothing of the show
// is due yet), the events meanwhile dispatched, no timer fired.
void TApplication::AwaitFirstFrame() {
  constexpr auto kMostWait = std::chrono::milliseconds(100);
  StartStep("waiting for the first window to be on the screen");
  const Instant by = platform_.clock->Now() + kMostWait;
  WindowSystem& windowSystem = GetWindowSystem();
  while (!terminated_ && mainForm_->Peer() && !mainForm_->Peer()->OnScreen() &&
         platform_.clock->Now() < by) {
    windowSystem.WaitForEvents(by);
    windowSystem.DispatchEvents();
    PaintForms();
  }
}

int TApplication::Run() {
  try {
    if (mainForm_) {
      GetWindowSystem().SetRound([this] { return RoundWithoutWait(); });
      ShowMainForm();
      while (!terminated_) HandleMessage();
    }
    return 0;
  } catch (const std::exception& error) {
    ReportError(error);
  } catch (...) {
    ReportError(std::runtime_error("An unexpected error ended the program"));
  }
  return 1;
}

void TApplication::HandleMessage() {
  PaintForms();
  WindowSystem& windowSystem = GetWindowSystem();
  windowSystem.WaitForEvents(timers_.NextDeadline());
  timers_.SetNow(platform_.clock->Now());
  windowSystem.DispatchEvents();
  if (!terminated_) timers_.FireDue();
}

// Behind the error box nothing runs; once the program is ending, nothing more fires.
std::optional<Instant> TApplication::RoundWithoutWait() {
  if (modal_ || terminated_) return std::nullopt;
  timers_.SetNow(platform_.clock->Now());
  timers_.FireDue();
  PaintForms();
  return timers_.NextDeadline();
}

void TApplication::PaintForms() {
  for (TForm* form : forms_) form->PaintInvalid();
}

void TApplication::ReportError(const std::exception& error) {
  // The message is what start-up came to: the user may read it as long as they like.
  if (platform_.startWatch) platform_.startWatch->Done();
  std::fprintf(stderr, "%s: %s\n", platform_.programName.c_str(), error.what());
  if (!platform_.windowSystem) {
    if (platform_.showPlainErrorBox)
      platform_.showPlainErrorBox(error.what());
    else if (error.what() != "Cannot show a window: " + platform_.windowSystemError)
      // Why there is no box, when that is not the message itself.
      std::fprintf(stderr, "%s: cannot show the error: %s\n", platform_.programName.c_str(),
                   platform_.windowSystemError.c_str());
    return;
  }
  try {
    if (!platform_.windowSystem->ShowSystemErrorBox(error.what())) {
      std::unique_ptr<TForm> box = MakeErrorBox(*this, error.what());
      RunModal(*box);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: cannot show the error: %s\n", platform_.programName.c_str(),
                 failure.what());
    modal_ = nullptr;
    if (platform_.showPlainErrorBox) platform_.showPlainErrorBox(error.what());
  }
  modal_ = nullptr;
}

// Window events only: no timer fires. The other forms repaint what is exposed of them, unless
// painting them fails (it may be what failed): then they are left as they are, and the box stays.
void TApplication::RunModal(TForm& form) {
  modal_ = &form;
  form.Show();
  bool paintOthers = true;
  while (form.Visible()) {
    if (paintOthers) {
      try {
        PaintForms();
      } catch (const std::exception&) {
        paintOthers = false;
      }
    }
    form.PaintInvalid();
    platform_.windowSystem->WaitForEvents(std::nullopt);
    platform_.windowSystem->DispatchEvents();
  }
}

std::string TApplication::MapPath(std::string_view windowsPath) const {
  return MapDrivePath(platform_.driveRoot, windowsPath);
}

}  // namespace fw
