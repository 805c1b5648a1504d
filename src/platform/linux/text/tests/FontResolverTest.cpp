#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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

}  // namespace
}  // namespace fw
