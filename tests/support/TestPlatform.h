#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/headless/HeadlessWindowSystem.h"
#include "toolkit/EMCIDeviceError.h"
#include "toolkit/Platform.h"

namespace fw::test {

// Sound that only keeps a record: which files were opened, and when each was played.
class RecordingMedia final : public MediaSystem {
 public:
  struct Play {
    std::string file;  // file name only
    Instant when;
  };
  explicit RecordingMedia(const Clock& clock) : clock_(clock) {}

  std::unique_ptr<MediaDevice> Open(const std::string& path) override;

  std::set<std::string> missing;  // file names that fail to open
  std::vector<std::string> opened;
  std::vector<Play> plays;

 private:
  const Clock& clock_;
};

// An application platform in memory: virtual clock, headless windows, recorded sound, real fonts.
struct TestPlatform {
  // Headless windows of `dpi` device pixels to the inch.
  explicit TestPlatform(int dpi = PixelScale::kLayoutDpi);
  // Hands the parts to an application; the pointers below stay valid while it lives.
  Platform Take();

  VirtualClock* clock;
  HeadlessWindowSystem* windowSystem;
  RecordingMedia* media;

 private:
  Platform platform_;
};

}  // namespace fw::test
