#include "sound/CueSound.h"

namespace fw {

void CueSound::Read() noexcept {
  if (!read_) return;
  try {
    samples_ = read_();
  } catch (...) {
    // The file went bad since it was opened, or memory ran out: the cue is silent.
    samples_.clear();
  }
  read_ = nullptr;
}

}  // namespace fw
