/*
 * Starts a sound server through a bash script in a fresh temporary directory, records its sink
 * with parecord and tears both down. The constructor returns once the script has written its ready
 * line, and Record returns once the raw file holds data, so sound played after that finds the
 * recorder running. Server and recorder share runtime_, through which the recorder finds the
 * server.
 */
#include "support/SoundServer.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <thread>

namespace fw::fault {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kPath = "PATH=/usr/local/bin:/usr/bin:/bin";

// What the sound server's script has said so far: "ready" once its sink answers.
std::string Said(const fs::path& out) {
  std::ifstream in(out);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

SoundServer::SoundServer() {
  // mkdtemp replaces the X's in place, so `name` holds the real path afterwards.
  std::string name = fs::temp_directory_path() / "fw-pulse-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot create a directory in /tmp");
  dir_ = name;
  runtime_ = dir_ / "runtime";
  fs::create_directory(runtime_);
  fs::create_directory(dir_ / "home");
  // Sets the mode explicitly, because create_directory's result depends on the umask.
  chmod(runtime_.c_str(), 0700);
  Launch launch(
      {"bash", FW_SOUND_SERVER, "pulseaudio", runtime_.string(), (dir_ / "home").string()},
      {kPath});
  launch.out = dir_ / "ready";
  launch.err = dir_ / "sound-server.log";
  server_ = std::make_unique<Process>(launch);
  const auto end = std::chrono::steady_clock::now() + 30s;
  // The newline is part of the search, so a half-written line does not count.
  while (Said(launch.out).find("ready\n") == std::string::npos) {
    // If the script ends early, this fails at once instead of after 30 s.
    if (server_->Poll() || std::chrono::steady_clock::now() > end)
      throw std::runtime_error("the sound server did not start; see " + launch.err.string());
    std::this_thread::sleep_for(10ms);
  }
}

SoundServer::~SoundServer() {
  recorder_.reset();
  server_.reset();
  // With an error_code a failed removal is ignored; an exception must not leave a destructor.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void SoundServer::Record(const fs::path& raw) {
  Launch launch(
      {"parecord", "--device=nul.monitor", "--raw", "--format=s16le", "--rate=44100",
       "--channels=2", "--latency-msec=20", raw.string()},
      {kPath, "HOME=" + (dir_ / "home").string(), "XDG_RUNTIME_DIR=" + runtime_.string()});
  launch.err = dir_ / "parecord.log";
  recorder_ = std::make_unique<Process>(launch);
  // Recording once the file has its first samples.
  const auto end = std::chrono::steady_clock::now() + 10s;
  // Keeps the checks from throwing while parecord has not created the file yet.
  std::error_code missing;
  while (!(fs::exists(raw, missing) && fs::file_size(raw, missing) > 0)) {
    if (recorder_->Poll() || std::chrono::steady_clock::now() > end)
      throw std::runtime_error("parecord did not start; see " + launch.err.string());
    std::this_thread::sleep_for(5ms);
  }
}

void SoundServer::StopRecording() {
  if (!recorder_) return;
  // SIGTERM gives parecord up to 5 s to end by itself; the reset kills it if it has not.
  recorder_->Signal(SIGTERM);
  recorder_->WaitFor(5s);
  recorder_.reset();
}

void SoundServer::Kill() {
  // The server and the script that started it, at once.
  kill(-server_->Pid(), SIGKILL);
  // Only reaps the script: the directory stays until the destructor, so Listing still works after
  // a kill.
  server_->WaitFor(5s);
}

std::string SoundServer::Listing() const {
  // Directory iteration has no fixed order; the set sorts the names, so listings can be compared
  // as strings. Directories are listed too.
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(runtime_))
    files.insert(fs::relative(entry.path(), runtime_).string());
  std::string listed;
  for (const std::string& file : files) listed += file + "\n";
  return listed;
}

}  // namespace fw::fault
