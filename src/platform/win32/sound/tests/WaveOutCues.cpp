// Plays sound files through waveOut at chosen moments, as the show plays its cues, and says when
// each started and when the device was opened and closed (Unix time in seconds), for a recording
// of what reached the sound system to be checked against:
//   fw_waveout_cues FILE@MS...
//   play <index> <time>
//   open <time> | closed <time> | no device <time>
//   done

#include <windows.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/sound/WaveOutOutput.h"
#include "platform/win32/system/Utf16.h"
#include "sound/DesktopMediaSystem.h"
#include "sound/WaveFile.h"

namespace {

double UnixSeconds() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  const unsigned long long ticks =
      (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return (ticks - 116444736000000000ULL) / 1e7;  // 100 ns since 1601
}

// Straight to the handle, formatted without the C library: under Wine, a cue's start said by
// printf once deadlocked (one start in five or so on a busy machine): the main thread, inside
// printf with a lock of the C library, waited for the loader's lock, which the sound thread held
// while loading winmm.dll and waiting for that same C library lock.
void Say(const std::string& what) {
  const double now = UnixSeconds();
  const auto seconds = static_cast<long long>(now);
  const auto micros = static_cast<long long>((now - static_cast<double>(seconds)) * 1e6);
  std::array<char, 64> number{};
  char* end = std::to_chars(number.data(), number.data() + number.size(), seconds).ptr;
  *end++ = '.';
  const std::string fraction = std::to_string(1000000 + micros).substr(1);
  const std::string line = what + ' ' + std::string(number.data(), end) + fraction + '\n';
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written,
            nullptr);
}

// The device, told of as it opens and closes.
class Watched final : public fw::SoundOutput {
 public:
  explicit Watched(std::unique_ptr<fw::SoundOutput> output) : output_(std::move(output)) {
    Say("open");
  }
  ~Watched() override {
    output_.reset();
    Say("closed");
  }
  std::size_t Ready() override { return output_->Ready(); }
  bool Write(std::span<const std::int16_t> samples) override { return output_->Write(samples); }

 private:
  std::unique_ptr<fw::SoundOutput> output_;
};

struct Cue {
  std::string file;
  std::chrono::milliseconds at;
  std::chrono::milliseconds length;
};

}  // namespace

// Wide arguments: a sound file's path outside the ANSI code page would reach main() as '?'.
int wmain(int argc, wchar_t** argv) {
  try {
    std::vector<Cue> cues;
    for (int i = 1; i < argc; ++i) {
      const std::string arg = fw::Narrow(argv[i]);
      const std::size_t split = arg.rfind('@');
      if (split == std::string::npos) throw std::invalid_argument("not FILE@MS: " + arg);
      const std::string file = arg.substr(0, split);
      const auto frames = fw::ReadWave(file).Frames();
      cues.push_back({file, std::chrono::milliseconds(std::stoi(arg.substr(split + 1))),
                      std::chrono::milliseconds(std::uint64_t{frames} * 1000 / fw::kOutputRate)});
    }
    fw::DesktopMediaSystem media(
        [opener = fw::WaveOutOpener()]() mutable {
          std::unique_ptr<fw::SoundOutput> output = opener();
          if (!output) {
            Say("no device");
            return output;
          }
          return std::unique_ptr<fw::SoundOutput>(std::make_unique<Watched>(std::move(output)));
        },
        fw::kWaveOutLinger);
    std::vector<std::unique_ptr<fw::MediaDevice>> devices;
    for (const Cue& cue : cues) devices.push_back(media.Open(cue.file));
    const auto start = std::chrono::steady_clock::now();
    auto end = start;
    for (std::size_t i = 0; i < cues.size(); ++i) {
      std::this_thread::sleep_until(start + cues[i].at);
      devices[i]->Play();
      Say("play " + std::to_string(i));
      end = std::max(end, start + cues[i].at + cues[i].length);
    }
    // Past the last sound and the device's linger after it, so that it is seen to close.
    std::this_thread::sleep_until(end + fw::kWaveOutLinger + std::chrono::milliseconds(500));
    devices.clear();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fw_waveout_cues: %s\n", e.what());
    return 1;
  }
  std::printf("done\n");
  return 0;
}
