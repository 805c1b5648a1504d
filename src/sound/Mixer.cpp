/*
 * Keeps one voice per key and sums the voices into each buffer. Start numbers them from a running
 * count that StopStartedBefore compares against. Mix passes over the sounds Unread lists until
 * they are read.
 */
#include "sound/Mixer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace fw {

void Mixer::Start(const void* key, Sound sound) {
  auto voice = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v.key == key; });
  if (voice == voices_.end()) {
    voices_.push_back({key, std::move(sound), starts_++});
  } else {
    *voice = {key, std::move(sound), starts_++};
  }
}

// With `starts` 2, voices 0 and 1 go; a restart takes a new number and so survives.
void Mixer::StopStartedBefore(std::uint64_t starts) {
  std::erase_if(voices_, [&](const Voice& v) { return v.start < starts; });
}

void Mixer::Stop(const void* key) {
  std::erase_if(voices_, [&](const Voice& v) { return v.key == key; });
}

std::vector<Mixer::Sound> Mixer::Unread() const {
  std::vector<Sound> unread;
  for (const Voice& voice : voices_)
    if (!voice.sound->IsRead()) unread.push_back(voice.sound);
  return unread;
}

void Mixer::Mix(std::span<std::int16_t> out) {
  // Summed wide and clipped once at the end: 30000 + 30000 - 30000 stays 30000, not 2767.
  std::vector<std::int32_t> sum(out.size());
  for (Voice& voice : voices_) {
    if (!voice.sound->IsRead()) continue;
    const std::vector<std::int16_t>& samples = voice.sound->Samples();
    // `next` never passes the size, so the unsigned difference cannot wrap.
    const std::size_t count = std::min(out.size(), samples.size() - voice.next);
    for (std::size_t i = 0; i < count; ++i) sum[i] += samples[voice.next + i];
    voice.next += count;
  }
  // An unread sound has no samples either: without IsRead it would be dropped before it played.
  std::erase_if(voices_, [](const Voice& v) {
    return v.sound->IsRead() && v.next >= v.sound->Samples().size();
  });
  constexpr std::int32_t kLow = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t kHigh = std::numeric_limits<std::int16_t>::max();
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(sum[i], kLow, kHigh));
}

}  // namespace fw
