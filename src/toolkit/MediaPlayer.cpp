#include "toolkit/MediaPlayer.h"

#include <stdexcept>
#include <string>

#include "toolkit/Application.h"
#include "toolkit/EMCIDeviceError.h"

namespace fw {

TMediaPlayer::TMediaPlayer(TComponent& owner) : TComponent(&owner) {
  PropertyTable& published = Published();
  published.Add<std::string>("FileName", [this](std::string fileName) {
    // A name that maps to no file is the description's fault: the error says where it is.
    Application().MapPath(fileName);
    SetFileName(std::move(fileName));
  });
  published.Add<bool>("AutoOpen", [this](bool autoOpen) { autoOpen_ = autoOpen; });
  // The player has no buttons of its own to show.
  published.Add<bool>("Visible", [](bool visible) {
    if (visible) throw std::invalid_argument("a visible media player is not supported");
  });
  published.Add<PropertyTable::Names>("VisibleButtons", [](const PropertyTable::Names& buttons) {
    if (!buttons.empty()) throw std::invalid_argument("media player buttons are not supported");
  });
}

void TMediaPlayer::Open() {
  Close();
  std::string path;
  try {
    path = Application().MapPath(fileName_);
  } catch (const std::invalid_argument& e) {
    // No file name at all, or one set in code: the player cannot open it like any other.
    throw EMCIDeviceError(std::string("Cannot open sound file: ") + e.what());
  }
  Application().StartStep("opening the sound file " + path);
  device_ = Application().Media().Open(path);
}

void TMediaPlayer::Play() {
  if (device_) device_->Play();
}

void TMediaPlayer::Loaded() {
  if (autoOpen_) Open();
}

}  // namespace fw
