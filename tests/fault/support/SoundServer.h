#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "support/Process.h"

namespace fw::fault {

// A PulseAudio server of our own with one null sink, "nul", listening in a runtime directory of
// its own (pass it to the program as XDG_RUNTIME_DIR), and what reaches the sink recorded. It is
// started by tests/tools/sound-server.sh, as the end-to-end tests' and the benchmarks' are.
class SoundServer {
 public:
  SoundServer();
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  const std::filesystem::path& RuntimeDir() const { return runtime_; }
  // Records the sink's monitor into `raw` (S16LE, stereo, 44.1 kHz) until StopRecording.
  void Record(const std::filesystem::path& raw);
  void StopRecording();
  // Ends the server at once, as a crash would; its socket is left behind.
  void Kill();
  // Every file under the runtime directory, one a line: what the server itself made there.
  std::string Listing() const;

 private:
  std::filesystem::path dir_;  // no space in its name: socket paths are best kept plain
  std::filesystem::path runtime_;
  std::unique_ptr<Process> server_;
  std::unique_ptr<Process> recorder_;
};

}  // namespace fw::fault
