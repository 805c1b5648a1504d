#include "support/Show.h"

#include <memory>

#include "windows/Program.h"

namespace fw::test {

Show::Show(TestPlatform p) : parts(std::move(p)) {
  start_ = parts.clock->Now();
  app = std::make_unique<TApplication>(parts.Take());
}

bool Show::Start() {
  try {
    CreateProgramForms(*app);
    app->ShowMainForm();  // what Run does first
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

Instant Show::At(double seconds) const {
  return start_ + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

double Show::Seconds(Instant t) const { return std::chrono::duration<double>(t - start_).count(); }

void Show::RunTo(double seconds) {
  // The mark stays in the script when the program ends first, and a later loop may get to it:
  // it owns what it sets.
  auto reached = std::make_shared<bool>(false);
  parts.windowSystem->At(At(seconds), [reached] { *reached = true; });
  while (!*reached && !app->Terminated()) app->HandleMessage();
}

void Show::At(double seconds, std::function<void()> action) {
  parts.windowSystem->At(At(seconds), std::move(action));
}

HeadlessWindow& Show::WindowOf(const TForm& form) const {
  // The cast is unchecked and the result dereferenced, so the form must already have a peer, made
  // by this platform's headless window system.
  return *static_cast<HeadlessWindow*>(form.Peer());
}

void Show::Post(TForm& form, WindowEvent event) { parts.windowSystem->Post(WindowOf(form), event); }

void Show::Click(TForm& form, TControl& control) {
  TPoint o = control.OriginOnForm();
  TPoint p{o.x + control.Width() / 2, o.y + control.Height() / 2};
  Post(form, {WindowEvent::Type::MouseDown, p});
  Post(form, {WindowEvent::Type::MouseUp, p});
}

std::vector<TForm*> Show::MappedForms() const {
  std::vector<TForm*> forms;
  for (HeadlessWindow* w : parts.windowSystem->Stacking())
    for (TForm* f :
         {static_cast<TForm*>(TitleOS), static_cast<TForm*>(Black), static_cast<TForm*>(TitlePelk)})
      if (f && f->Peer() == w) forms.push_back(f);
  return forms;
}

std::vector<std::string> Show::Cues() const {
  std::vector<std::string> cues;
  for (const auto& play : parts.media->plays) cues.push_back(play.file);
  return cues;
}

}  // namespace fw::test
