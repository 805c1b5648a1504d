#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "support/Audit.h"
#include "support/Desktop.h"
#include "support/Recording.h"
#include "support/Show.h"
#include "support/SoundServer.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kSystemFontCache = "/var/cache/fontconfig";

// A user font installed without running fc-cache: fontconfig would write a cache for it, into
// the home or, for root, into the system cache directory.
void InstallUserFont(const fs::path& home) {
  const fs::path fonts = home / ".local" / "share" / "fonts";
  fs::create_directories(fonts);
  fs::copy_file("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
                fonts / "LiberationMono-Regular.ttf");
}

std::set<fs::path> SystemFontCaches() {
  std::set<fs::path> files;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(kSystemFontCache, ignored))
    files.insert(entry.path());
  return files;
}

// The whole show, to the reveal and a click on OK, traced, its cues played on a live PulseAudio
// server. The HOME is writable, has a user font whose cache is missing, where fontconfig, left
// to itself, writes one, and has no ~/.config/pulse, where libpulse, left to itself, makes a
// cookie.
TEST(WritesNothing, WholeShowTracedWritesNoFileStartsNoProgramOpensNoNetwork) {
  Desktop desktop;
  SoundServer server;
  TempDir trace("trace");
  const std::string made = server.Listing();
  server.Record(trace / "mix.raw");
  ShowOptions options;
  options.wrapper = TraceCommand(trace / "calls");
  options.env = {"XDG_RUNTIME_DIR=" + server.RuntimeDir().string()};
  Show show(desktop, options);
  InstallUserFont(show.Dir() / "home");
  const std::set<fs::path> caches = SystemFontCaches();

  show.WaitFor(kWarningTitle, 20s);
  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  // The fanfare plays out.
  AwaitCue(trace / "mix.raw", std::filesystem::path(FW_SOUNDS_DIR) / "50x50.wav", 20s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();
  server.StopRecording();

  std::vector<std::string> found = show.ForbiddenCalls(trace / "calls");
  EXPECT_TRUE(found.empty()) << found.size() << " calls that write or reach out:\n"
                             << Listing(found);
  EXPECT_EQ(server.Listing(), made) << "the runtime directory holds more than the server made";
  // A cache the program wrote for our throw-away font dir is junk on the machine: report it and
  // take it away again.
  for (const fs::path& file : SystemFontCaches()) {
    if (caches.contains(file) ||
        ReadBytes(file).find(show.Dir().path().string()) == std::string::npos)
      continue;
    ADD_FAILURE() << "the program wrote " << file;
    fs::remove(file);
  }
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(show.Dir() / "home"), {}), 4)
      << "the home holds more than the font we put there";
  // It did play: the sound server was in use, not just there.
  const Samples mix = ReadRawRecording(trace / "mix.raw");
  for (const char* cue : {"floor3.wav", "expmedium2.wav", "50x50.wav"})
    EXPECT_EQ(CountEndings(mix, ReadCue(fs::path(FW_SOUNDS_DIR) / cue)), 1) << cue;
}

}  // namespace
}  // namespace fw::fault
