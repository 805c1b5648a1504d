#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

#include "support/Audit.h"
#include "support/Desktop.h"
#include "support/Recording.h"
#include "support/Show.h"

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

// The whole show, to the reveal and a click on OK, traced. The sound goes to SDL's dummy driver:
// the disk driver would write its recording by design. The HOME is writable and has a user font
// whose cache is missing, where fontconfig, left to itself, writes one.
TEST(WritesNothing, WholeShowTracedWritesNoFileStartsNoProgramOpensNoNetwork) {
  Desktop desktop;
  TempDir trace("trace");
  ShowOptions options;
  options.wrapper = TraceCommand(trace / "calls");
  options.env = {"SDL_AUDIODRIVER=dummy"};
  Show show(desktop, options);
  InstallUserFont(show.Dir() / "home");
  const std::set<fs::path> caches = SystemFontCaches();

  show.WaitFor(kWarningTitle, 20s);
  XWindow reveal = show.WaitFor(kRevealTitle, 50s);
  show.ClickOk(reveal);
  ExitStatus status = show.End(10s);
  EXPECT_TRUE(status.Ok()) << status.Describe() << "; stderr: " << show.Stderr();

  std::vector<std::string> found = show.ForbiddenCalls(trace / "calls");
  EXPECT_TRUE(found.empty()) << found.size() << " calls that write or reach out:\n"
                             << Listing(found);
  EXPECT_TRUE(fs::is_empty(show.Dir() / "runtime"));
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
}

}  // namespace
}  // namespace fw::fault
