#include "toolkit/Application.h"

#include <iostream>
#include <stdexcept>

#include "toolkit/ErrorBox.h"
#include "toolkit/Form.h"
#include "toolkit/Resources.h"
#include "toolkit/Utf8Path.h"

namespace fw {

TApplication::TApplication(Platform platform)
    : TComponent(nullptr),
      platform_(std::move(platform)),
      icon_(ReadXpm(EmbeddedResource("fakewipe.xpm"))) {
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

void TApplication::StartForm(TForm& form, std::string_view layoutName) {
  timers_.SetNow(platform_.clock->Now());
  form.Load(ReadLayout(EmbeddedResource(layoutName), layoutName), layoutName);
  form.CreateHandle();
}

void TApplication::FinishForm(std::unique_ptr<TForm> form, std::function<void()> clear) {
  TForm& adopted = Adopt(std::move(form));
  forms_.push_back(&adopted);
  clearReferences_.push_back(std::move(clear));
  if (!mainForm_) mainForm_ = &adopted;
}

void TApplication::KeepOnScreen(std::initializer_list<const TForm*> forms) {
  TRect area;
  for (const TForm* form : forms)
    area = area.Union(
        TRect::FromSize(form->Left(), form->Top(), form->ClientWidth(), form->ClientHeight()));
  GetWindowSystem().KeepOnScreen(area);
}

int TApplication::Run() {
  try {
    if (mainForm_) {
      mainForm_->Show();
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

void TApplication::PaintForms() {
  for (TForm* form : forms_) form->PaintInvalid();
}

void TApplication::ReportError(const std::exception& error) {
  std::cerr << "fakewipe: " << error.what() << std::endl;
  if (!platform_.windowSystem) {
    if (platform_.showPlainErrorBox) platform_.showPlainErrorBox(error.what());
    return;
  }
  try {
    if (!platform_.windowSystem->ShowSystemErrorBox(error.what())) {
      std::unique_ptr<TForm> box = MakeErrorBox(*this, error.what());
      RunModal(*box);
    }
  } catch (const std::exception& failure) {
    std::cerr << "fakewipe: cannot show the error: " << failure.what() << std::endl;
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

std::filesystem::path TApplication::MapPath(std::string_view windowsPath) const {
  auto bad = [&](const char* why) {
    std::string message = "\"";
    message.append(windowsPath).append("\" ").append(why);
    return std::invalid_argument(message);
  };
  if (windowsPath.size() < 3 || !std::isalpha(static_cast<unsigned char>(windowsPath[0])) ||
      windowsPath[1] != ':' || windowsPath[2] != '\\')
    throw bad("is not an absolute path on a drive");
  std::filesystem::path path =
      platform_.driveRoot /
      PathFromUtf8(std::string(1, static_cast<char>(std::tolower(windowsPath[0]))));
  std::string_view rest = windowsPath.substr(3);
  while (!rest.empty()) {
    size_t slash = rest.find('\\');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string_view::npos)
      throw bad("has an empty, relative or slashed part");
    path /= PathFromUtf8(part);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return path;
}

}  // namespace fw
