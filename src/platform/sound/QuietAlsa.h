#pragma once

namespace fw {

// While it lives, ALSA's library keeps its diagnostics to itself. SDL probes ALSA while looking for
// a sound device, and on a machine without a sound card ALSA would print a screenful of errors
// that mean only "no device here" — a case we handle by playing into nothing.
class QuietAlsa {
 public:
  QuietAlsa();
  ~QuietAlsa();
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  void* library_ = nullptr;  // SDL loads the same library at run time, so the setting is shared
};

}  // namespace fw
