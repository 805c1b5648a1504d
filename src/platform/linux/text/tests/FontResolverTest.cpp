#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>

#include "files/ScopedEnv.h"
#include "files/TempDir.h"
#include "platform/linux/text/FontResolver.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

const fs::path kLiberation = "/usr/share/fonts/truetype/liberation2";

// Every file under `dir` with its size and time: what a write would change.
std::map<fs::path, std::string> Snapshot(const fs::path& dir) {
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const auto time = fs::last_write_time(entry.path()).time_since_epoch().count();
    files[entry.path()] = std::to_string(entry.is_regular_file() ? entry.file_size() : 0) + " " +
                          std::to_string(time);
  }
  return files;
}

enum class Cache { None, Valid, Stale };

class FontResolverCache : public ::testing::TestWithParam<Cache> {};

// A configuration of its own: two fonts in a directory and its subdirectory, and a cache
// directory anyone may write. Whatever the state of the caches, both faces are found, and
// nothing under either directory changes: fontconfig, left to build its font set, writes a
// cache for each directory that has no valid one.
TEST_P(FontResolverCache, FindsTheFontsAndWritesNoCache) {
  test::TempDir dir("fontconfig");
  const fs::path fonts = dir / "fonts", cache = dir / "cache", config = dir / "fonts.conf";
  fs::create_directories(fonts / "sub");
  fs::create_directories(cache);
  fs::copy_file(kLiberation / "LiberationMono-Regular.ttf", fonts / "LiberationMono-Regular.ttf");
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << fonts.string()
                        << "</dir>\n  <cachedir>" << cache.string()
                        << "</cachedir>\n</fontconfig>\n";
  fs::path sans = fonts / "sub" / "LiberationSans-Bold.ttf";
  fs::copy_file(kLiberation / "LiberationSans-Bold.ttf", sans);
  if (GetParam() != Cache::None) {
    // The caches as fc-cache would write them.
    FcConfig* writer = FcConfigCreate();
    ASSERT_TRUE(
        FcConfigParseAndLoad(writer, reinterpret_cast<const FcChar8*>(config.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(writer));
    FcConfigDestroy(writer);
    ASSERT_FALSE(fs::is_empty(cache));
  }
  if (GetParam() == Cache::Stale) {
    // The subdirectory changes after its cache was written.
    const fs::path renamed = fonts / "sub" / "Sans-Bold.ttf";
    fs::rename(sans, renamed);
    sans = renamed;
    fs::last_write_time(fonts / "sub",
                        fs::last_write_time(fonts / "sub") + std::chrono::seconds(10));
  }
  const auto before = Snapshot(dir.path());

  const test::ScopedEnv own{"FONTCONFIG_FILE", config.string()};
  FontResolver resolver;
  resolver.Preload();
  EXPECT_EQ(resolver.Resolve("Liberation Mono", false, false).path,
            (fonts / "LiberationMono-Regular.ttf").string());
  EXPECT_EQ(resolver.Resolve("Liberation Sans", true, false).path, sans.string());
  EXPECT_EQ(Snapshot(dir.path()), before) << "a file was written";
  // Nothing found refers to a cache any more: another program cutting one short cannot fault us.
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    EXPECT_EQ(line.find(cache.string()), std::string::npos) << "still mapped: " << line;
}

INSTANTIATE_TEST_SUITE_P(Caches, FontResolverCache,
                         ::testing::Values(Cache::None, Cache::Valid, Cache::Stale),
                         [](const auto& info) {
                           return std::string(info.param == Cache::None    ? "None"
                                              : info.param == Cache::Valid ? "Valid"
                                                                           : "Stale");
                         });

size_t Threads() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Faces told ahead are looked up on the loading thread; whatever order they are then asked for
// in, each is what a lookup without it gives, a face with no font still fails with its name, a
// face told once the thread has ended is found when asked for, and the thread ends.
TEST(FontResolverAhead, GivesWhatALookupWithoutItGives) {
  using Face = std::tuple<std::string, bool, bool>;
  const Face told[] = {{"Times New Roman", true, false},
                       {"Arial", true, false},
                       {"No Such Face At All", false, false},
                       {"Times New Roman", false, true},
                       {"Arial", true, false}};
  const Face asked[] = {{"Arial", true, false},
                        {"Times New Roman", false, false},
                        {"Times New Roman", false, true},
                        {"Times New Roman", true, false},
                        {"DejaVu Sans", false, false}};
  const size_t threads = Threads();
  FontResolver plain, ahead;
  ahead.Preload();
  for (const auto& [name, bold, italic] : told) ahead.Expect(name, bold, italic);
  for (const auto& [name, bold, italic] : asked)
    EXPECT_EQ(ahead.Resolve(name, bold, italic), plain.Resolve(name, bold, italic)) << name;
  ahead.Expect("DejaVu Serif", true, false);
  EXPECT_EQ(ahead.Resolve("DejaVu Serif", true, false), plain.Resolve("DejaVu Serif", true, false));
  try {
    ahead.Resolve("No Such Face At All", false, false);
    // Where a font stands in for any name, it is the one the plain lookup gives.
    EXPECT_EQ(ahead.Resolve("No Such Face At All", false, false),
              plain.Resolve("No Such Face At All", false, false));
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"No Such Face At All\" (regular)"), std::string::npos)
        << e.what();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Threads() > threads && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_EQ(Threads(), threads) << "the loading thread still runs";
}

}  // namespace
}  // namespace fw
