#include "support/TestPlatform.h"

#include <filesystem>

#include "support/TestFonts.h"

namespace fw::test {

namespace {

class RecordingDevice final : public MediaDevice {
 public:
  RecordingDevice(std::string file, const Clock& clock, std::vector<RecordingMedia::Play>& plays)
      : file_(std::move(file)), clock_(clock), plays_(plays) {}
  void Play() override { plays_.push_back({file_, clock_.Now()}); }

 private:
  std::string file_;
  const Clock& clock_;
  // Refers to the list inside the RecordingMedia, which must therefore outlive its devices.
  std::vector<RecordingMedia::Play>& plays_;
};

}  // namespace

std::unique_ptr<MediaDevice> RecordingMedia::Open(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  // Checked before the name is recorded, so a file that fails to open never appears in opened.
  if (missing.contains(name))
    throw EMCIDeviceError("Cannot open sound file \"" + path + "\": no such file");
  opened.push_back(name);
  return std::make_unique<RecordingDevice>(name, clock_, plays);
}

TestPlatform::TestPlatform(int dpi) {
  auto clock = std::make_unique<VirtualClock>();
  auto windowSystem = std::make_unique<HeadlessWindowSystem>(*clock, dpi);
  auto media = std::make_unique<RecordingMedia>(*clock);
  this->clock = clock.get();
  this->windowSystem = windowSystem.get();
  this->media = media.get();
  platform_.clock = std::move(clock);
  platform_.windowSystem = std::move(windowSystem);
  platform_.media = std::move(media);
  platform_.textSystem = MakeTestFonts();
  platform_.driveRoot = "/nonexistent/drives";
  platform_.programName = "fakewipe";
}

Platform TestPlatform::Take() { return std::move(platform_); }

}  // namespace fw::test
