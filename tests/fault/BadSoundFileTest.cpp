#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "files/WaveBuilder.h"
#include "support/Desktop.h"
#include "support/Recording.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kSounds = fs::path("share/fakewipe/d/My progects and video/Program/sounds");

// A WAVE header with the given format tag and chunk sizes, then `body` bytes of sound.
std::string Wave(std::uint16_t format, std::uint32_t riffSize, std::uint32_t dataSize,
                 std::size_t body) {
  return test::Riff(
      test::Format(format) + test::ChunkHeader("data", dataSize) + std::string(body, '\x01'),
      riffSize);
}

struct BadFile {
  const char* name;
  const char* cue;
  // Puts the damaged file at `path`.
  void (*make)(const fs::path& path);
};

class BadSoundFile : public ::testing::TestWithParam<BadFile> {};

// A damaged sound file in an installed tree (a copy: the build is shared): the error report on
// stderr and in its box, no program window, and status 1 once the box is dismissed. Never a crash
// or a hang, whatever the file claims about itself.
TEST_P(BadSoundFile, ErrorBoxThenStatusOne) {
  const BadFile& bad = GetParam();
  TempDir tree("tree");
  fs::create_directories(tree / "bin");
  fs::copy_file(BuiltTree() / "bin" / "fakewipe", tree / "bin" / "fakewipe");
  fs::copy(BuiltTree() / "share", tree / "share", fs::copy_options::recursive);
  const fs::path cue = tree.path() / kSounds / bad.cue;
  fs::remove(cue);
  bad.make(cue);

  Desktop desktop;
  ShowOptions options;
  options.tree = tree.path();
  Show show(desktop, options);
  XWindow box = show.WaitFor(kErrorTitle, 20s);
  for (const XWindow& w : show.Windows().List())
    EXPECT_FALSE(w.viewable && w.id != box.id) << "\"" << w.title << "\" is mapped";
  const std::string err = show.Stderr();
  EXPECT_NE(err.find("fakewipe: Cannot open sound file \"" + cue.string() + "\": "),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find(cue.string(), err.find(cue.string()) + 1), std::string::npos)
      << "the file is named twice: " << err;
  show.DismissError(box);
  ExitStatus status = show.End(5s);
  EXPECT_TRUE(status.exited && status.code == 1) << status.Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSoundFile,
    ::testing::Values(
        BadFile{"Empty", "floor3.wav", [](const fs::path& p) { WriteBytes(p, ""); }},
        BadFile{"TruncatedHeader", "floor3.wav",
                [](const fs::path& p) { WriteBytes(p, Wave(1, 36, 0, 0).substr(0, 22)); }},
        BadFile{"UnknownFormat", "expmedium2.wav",
                [](const fs::path& p) { WriteBytes(p, Wave(0x1234, 1036, 1000, 1000)); }},
        BadFile{"HugeDataSize", "50x50.wav",
                [](const fs::path& p) { WriteBytes(p, Wave(1, 0xFFFFFFF0u, 0xFFFFFFD0u, 64)); }},
        BadFile{"HugeRiffSizeShortData", "floor3.wav",
                [](const fs::path& p) { WriteBytes(p, Wave(1, 0xFFFFFFFFu, 1 << 30, 4096)); }},
        BadFile{"RandomBytes", "floor3.wav",
                [](const fs::path& p) { WriteBytes(p, test::RandomBytes(65536, 20240601)); }},
        BadFile{"NamedPipe", "floor3.wav",
                [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        BadFile{"Directory", "50x50.wav", [](const fs::path& p) { fs::create_directory(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
