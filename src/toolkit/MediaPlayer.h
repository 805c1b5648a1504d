#pragma once

#include <memory>
#include <string>

#include "toolkit/Component.h"
#include "toolkit/MediaSystem.h"

namespace fw {

// Plays one sound file. With AutoOpen it opens (decodes) the file once its form has been built and
// throws EMCIDeviceError if it cannot; Play never blocks and never fails loudly.
class TMediaPlayer : public TComponent {
 public:
  explicit TMediaPlayer(TComponent& owner);
  std::string_view ClassName() const override { return "TMediaPlayer"; }

  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
  void Open();
  void Play();
  void Close() { device_.reset(); }

  void Loaded() override;

 private:
  std::string fileName_;
  bool autoOpen_ = false;
  std::unique_ptr<MediaDevice> device_;
};

}  // namespace fw
