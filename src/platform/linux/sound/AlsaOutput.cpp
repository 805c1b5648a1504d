#include "platform/linux/sound/AlsaOutput.h"

#include <dirent.h>

#include <cerrno>
#include <string_view>

#include "sound/DecodedWave.h"

namespace fw {
namespace {

// As on a sound server (see PulseOutput).
constexpr unsigned kLatencyMicroseconds = 200000;
constexpr int kPatienceMilliseconds = 1000;
// Less than this the device may take, but it is not worth a round.
constexpr snd_pcm_sframes_t kLeastFrames = kOutputRate / 100;

}  // namespace

bool AlsaOutput::CardDevicesIn(const std::string& devices) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(devices.c_str()), closedir);
  if (!dir) return false;
  while (const dirent* entry = readdir(dir.get()))
    if (std::string_view(entry->d_name).starts_with("controlC")) return true;
  return false;
}

bool AlsaOutput::HaveCard(const AlsaApi& api) {
  int card = -1;
  return api.card_next(&card) == 0 && card >= 0;
}

std::unique_ptr<SoundOutput> AlsaOutput::Open(const AlsaApi& api, const char* device) {
  auto output = std::make_unique<AlsaOutput>(api, Unopened{});
  // Without blocking: a device another program holds is busy, not waited for, and a full one
  // makes a write come back short instead of waiting without limit.
  if (api.pcm_open(&output->pcm_, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
    return nullptr;
  if (api.pcm_set_params(output->pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                         kOutputChannels, kOutputRate, 1, kLatencyMicroseconds) < 0) {
    return nullptr;
  }
  return output;
}

AlsaOutput::AlsaOutput(const AlsaApi& api, Unopened) : api_(api) {}

AlsaOutput::~AlsaOutput() {
  if (pcm_) api_.pcm_close(pcm_);
}

std::size_t AlsaOutput::Ready() {
  for (;;) {
    const snd_pcm_sframes_t frames = api_.pcm_avail_update(pcm_);
    // Between cues the device runs dry and stops; taking up again starts it anew.
    if (frames < 0) {
      if (api_.pcm_recover(pcm_, static_cast<int>(frames), 1) < 0) return 0;
      continue;
    }
    if (frames >= kLeastFrames) return static_cast<std::size_t>(frames);
    const int waited = api_.pcm_wait(pcm_, kPatienceMilliseconds);
    if (waited == 0) return 0;
    if (waited < 0 && api_.pcm_recover(pcm_, waited, 1) < 0) return 0;
  }
}

bool AlsaOutput::Write(std::span<const std::int16_t> samples) {
  // What the device does not take at once goes in as it makes room, each wait bounded.
  int recoveries = 0;
  while (!samples.empty()) {
    const auto frames = static_cast<snd_pcm_uframes_t>(samples.size() / kOutputChannels);
    const snd_pcm_sframes_t written = api_.pcm_writei(pcm_, samples.data(), frames);
    if (written > 0) {
      samples = samples.subspan(static_cast<std::size_t>(written) * kOutputChannels);
      continue;
    }
    if (written == 0 || written == -EAGAIN) {
      const int waited = api_.pcm_wait(pcm_, kPatienceMilliseconds);
      if (waited == 0) return false;
      if (waited > 0) continue;
      if (++recoveries > 2 || api_.pcm_recover(pcm_, waited, 1) < 0) return false;
    } else if (++recoveries > 2 || api_.pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
      return false;
    }
  }
  return true;
}

}  // namespace fw
