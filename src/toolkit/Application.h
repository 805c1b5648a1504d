#pragma once

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Component.h"
#include "toolkit/Geometry.h"
#include "toolkit/Icon.h"
#include "toolkit/Platform.h"
#include "toolkit/TimerQueue.h"
#include "toolkit/layout/LayoutReader.h"

namespace fw {

class TForm;

// Owns the forms and runs the event loop. The first form created is the main form.
class TApplication : public TComponent {
 public:
  explicit TApplication(Platform platform);
  ~TApplication() override;
  std::string_view ClassName() const override { return "TApplication"; }
  TApplication& Application() const override { return const_cast<TApplication&>(*this); }

  // Creates a form of class T from its layout description (T::Layout()) into `reference`, which
  // refers to it from the start of its creation. On failure the reference is cleared and the error
  // passes on.
  template <class T>
  void CreateForm(T*& reference) {
    auto owned = std::make_unique<T>(*this);
    reference = owned.get();
    try {
      StartForm(*owned, T::Layout());
    } catch (...) {
      reference = nullptr;
      throw;
    }
    FinishForm(std::move(owned), [&reference] { reference = nullptr; });
  }

  // Where the forms that must be seen whole are (FormArea, FormArea.h: also for a form not built
  // yet): where the screen's density would scale them past its edges, the window system scales
  // every window less. Before the first form is shown, so that no window shown is scaled again.
  void KeepOnScreen(std::initializer_list<TRect> areas);

  // Work that can wait until the main form's first frame is painted (a form shown only later):
  // done once, in that order, by ShowMainForm once that frame is on the screen (or after a short
  // while, where it does not get there), while start-up is still watched. Queued after it, it is
  // done at once.
  void AfterFirstPaint(std::function<void()> work);

  // Shows the main form, paints it, then does the work queued for after its first paint: how Run
  // begins, for a test that turns the loop itself. Start-up is done then.
  void ShowMainForm();
  // ShowMainForm, then dispatches events and timers until Terminate: 0. Anything thrown on the way
  // ends the run through ReportError: 1.
  int Run();
  // One turn of the loop: wait for the next event or deadline, dispatch, repaint.
  void HandleMessage();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  TForm* MainForm() const { return mainForm_; }

  // Reports an error that ends the program: on stderr, and in a box until the user dismisses it.
  // Behind the box nothing of the program runs: no timer fires, other forms take no input and
  // only repaint what is exposed of them.
  void ReportError(const std::exception& error);
  // The form that alone takes input while it is shown (the error box), if any.
  const TForm* ModalForm() const { return modal_; }

  TimerQueue& Timers() { return timers_; }
  TextSystem& GetTextSystem() { return *platform_.textSystem; }
  MediaSystem& Media();
  WindowSystem& GetWindowSystem();
  const Clock& GetClock() const { return *platform_.clock; }
  // The icon of the forms' windows, none until the program sets one.
  const Icon* AppIcon() const { return icon_ ? &*icon_ : nullptr; }
  void SetIcon(Icon icon) { icon_ = std::move(icon); }
  const std::string& ProgramName() const { return platform_.programName; }
  // Maps a fixed Windows file name such as "D:\dir\file.wav" into the platform's drive root: a
  // UTF-8 name in the system's own form (see MapDrivePath).
  std::string MapPath(std::string_view windowsPath) const;
  // Tells the start watch, if there is one, what start-up does now.
  void StartStep(std::string what);

 private:
  void StartForm(TForm& form, LayoutText layout);
  // `clear` empties the form's reference once the application has destroyed the form.
  void FinishForm(std::unique_ptr<TForm> form, std::function<void()> clear);
  void PaintForms();
  void AwaitFirstFrame();
  void RunModal(TForm& form);
  std::optional<Instant> RoundWithoutWait();

  Platform platform_;
  TimerQueue timers_;
  std::optional<Icon> icon_;
  std::vector<TForm*> forms_;
  std::vector<std::function<void()>> clearReferences_;
  std::vector<std::function<void()>> afterFirstPaint_;
  bool firstPainted_ = false;
  TForm* mainForm_ = nullptr;
  const TForm* modal_ = nullptr;
  bool terminated_ = false;
};

}  // namespace fw
