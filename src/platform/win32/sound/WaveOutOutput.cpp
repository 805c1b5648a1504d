#include "platform/win32/sound/WaveOutOutput.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <span>

#include "platform/win32/sound/WinMmApi.h"
#include "sound/DecodedWave.h"

namespace fw {
namespace {

// A few short blocks queued at once: enough to ride out a late wake-up of the thread that feeds
// them, few enough that a cue starts soon after it is asked for.
constexpr std::size_t kBlocks = 4;
constexpr std::size_t kBlockFrames = 1024;  // 23 ms
constexpr std::size_t kFrameBytes = kOutputChannels * sizeof(std::int16_t);
// A device that has not finished a block in this long has stopped answering.
constexpr DWORD kMostWaitMs = 2000;

struct Block {
  WAVEHDR header{};
  std::array<std::int16_t, kBlockFrames * kOutputChannels> samples{};
  bool queued = false;  // written and not yet seen done
};

// The device writes a block's flags from its own thread.
bool Done(const WAVEHDR& header) {
  MemoryBarrier();
  return (header.dwFlags & WHDR_DONE) != 0;
}

class WaveOutOutput final : public SoundOutput {
 public:
  WaveOutOutput(const WinMmApi& api, HWAVEOUT device, HANDLE event)
      : api_(api), device_(device), event_(event) {}

  ~WaveOutOutput() override {
    api_.reset(device_);  // hands every queued block back at once
    const ULONGLONG deadline = GetTickCount64() + kMostWaitMs;
    bool released = true;
    for (Block& block : *blocks_) {
      while (block.queued && !Done(block.header) && GetTickCount64() < deadline) {
        WaitForSingleObject(event_, static_cast<DWORD>(deadline - GetTickCount64()));
      }
      if ((block.header.dwFlags & WHDR_PREPARED) &&
          api_.unprepareHeader(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR) {
        released = false;
      }
    }
    if (released && api_.close(device_) == MMSYSERR_NOERROR) {
      CloseHandle(event_);
      return;
    }
    // A device that still holds our blocks may read them and signal the event: both must
    // outlive it, so they are left to the end of the process.
    static_cast<void>(blocks_.release());
  }
  WaveOutOutput(const WaveOutOutput&) = delete;
  WaveOutOutput& operator=(const WaveOutOutput&) = delete;

  std::size_t Ready() override {
    const ULONGLONG deadline = GetTickCount64() + kMostWaitMs;
    for (;;) {
      if (failed_) return 0;
      const std::size_t free = FreeBlocks();
      if (free > 0) return free * kBlockFrames;
      const ULONGLONG now = GetTickCount64();
      if (now >= deadline ||
          WaitForSingleObject(event_, static_cast<DWORD>(deadline - now)) == WAIT_FAILED) {
        failed_ = true;
      }
    }
  }

  bool Write(std::span<const std::int16_t> samples) override {
    while (!failed_ && !samples.empty()) {
      Block& block = (*blocks_)[next_];
      if (block.queued && !Done(block.header)) return true;  // more than Ready gave
      const std::size_t count = std::min(samples.size(), block.samples.size());
      if (!Queue(block, samples.first(count))) failed_ = true;
      samples = samples.subspan(count);
      next_ = (next_ + 1) % kBlocks;
    }
    return !failed_;
  }

 private:
  // The blocks from the next one on that the device is done with (or never had): it plays them
  // in the order they were written, so they follow each other.
  std::size_t FreeBlocks() const {
    std::size_t free = 0;
    while (free < kBlocks) {
      const Block& block = (*blocks_)[(next_ + free) % kBlocks];
      if (block.queued && !Done(block.header)) break;
      ++free;
    }
    return free;
  }

  bool Queue(Block& block, std::span<const std::int16_t> samples) {
    if (block.header.dwFlags & WHDR_PREPARED) {
      if (api_.unprepareHeader(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR)
        return false;
    }
    block.queued = false;
    std::copy(samples.begin(), samples.end(), block.samples.begin());
    block.header = {};
    block.header.lpData = reinterpret_cast<LPSTR>(block.samples.data());
    block.header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(std::int16_t));
    if (api_.prepareHeader(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR)
      return false;
    if (api_.write(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR) return false;
    block.queued = true;
    return true;
  }

  const WinMmApi api_;
  const HWAVEOUT device_;
  const HANDLE event_;  // signalled by the device as it finishes each block
  // On the heap, so that they can outlive us (see the destructor).
  std::unique_ptr<std::array<Block, kBlocks>> blocks_ =
      std::make_unique<std::array<Block, kBlocks>>();
  std::size_t next_ = 0;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<SoundOutput> WaveOutOpener::operator()() {
  if (!loaded_) {
    api_ = WinMmApi::Load();
    loaded_ = true;
  }
  if (!api_ || api_->getNumDevs() == 0) return nullptr;
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!event) return nullptr;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = kOutputChannels;
  format.nSamplesPerSec = kOutputRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = kFrameBytes;
  format.nAvgBytesPerSec = kOutputRate * kFrameBytes;
  HWAVEOUT device = nullptr;
  if (api_->open(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(event), 0,
                 CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    CloseHandle(event);
    return nullptr;
  }
  return std::make_unique<WaveOutOutput>(*api_, device, event);
}

}  // namespace fw
