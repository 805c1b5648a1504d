#include "platform/MediaPlayer.h"

#include <filesystem>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/EMCIDeviceError.h"
#include "platform/layout/PropertyValue.h"

namespace fw {

void TMediaPlayer::Open() {
  Close();
  std::filesystem::path path;
  try {
    path = Application().MapPath(fileName_);
  } catch (const std::invalid_argument& e) {
    // No file name at all, or one set in code: the player cannot open it like any other.
    throw EMCIDeviceError(std::string("Cannot open sound file: ") + e.what());
  }
  device_ = Application().Media().Open(path.string());
}

void TMediaPlayer::Play() {
  if (device_) device_->Play();
}

void TMediaPlayer::Loaded() {
  if (autoOpen_) Open();
}

bool TMediaPlayer::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "FileName") {
    // A name that maps to no file is the description's fault: say where it is.
    try {
      Application().MapPath(value.String());
    } catch (const std::invalid_argument& e) {
      value.Fail(e.what());
    }
    SetFileName(value.String());
  } else if (name == "AutoOpen") {
    autoOpen_ = value.Bool();
  } else if (name == "Visible") {
    // The player has no buttons of its own to show.
    if (value.Bool()) value.Fail("a visible media player is not supported");
  } else if (name == "VisibleButtons") {
    if (!value.Set().empty()) value.Fail("media player buttons are not supported");
  } else {
    return TComponent::SetProperty(name, value);
  }
  return true;
}

}  // namespace fw
