/*
 * Runs a font lookup under configurations that could make it block or read without end, and checks
 * that it ends in time with the expected error or a font. Each Hostile case prepares a temporary
 * directory and returns environment settings, which the test applies before starting the lookup on
 * another thread. The wait is limited, and a lookup still blocked after it is released so that the
 * test run can go on.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/ScopedEnv.h"
#include "files/TempDir.h"
#include "platform/linux/text/FontResolver.h"

namespace fw {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kLiberation = "/usr/share/fonts/truetype/liberation2";

// `body` goes in as it is, so it must be valid XML. The file is closed on return, ready for the
// lookup.
void WriteConfig(const fs::path& file, const std::string& body) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig>\n" << body << "</fontconfig>\n";
}

// ASSERT_EQ returns from this function only: the failure is recorded, but the caller's set-up goes
// on.
void MakeFifo(const fs::path& path) {
  fs::create_directories(path.parent_path());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

struct Hostile {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Sets up `dir`, returns the environment to run in (NAME=value).
  std::function<std::vector<std::string>(const fs::path& dir)> setUp;
  const char* message;  // part of the error; none: the fonts are found
};

class HostileConfiguration : public ::testing::TestWithParam<Hostile> {};

// Files the environment names, or that the configuration includes, that fontconfig would block
// on (a FIFO), read for ever (a device) or read whole into memory: the lookup ends at once with
// a message naming the file, or, for a font directory, leaves that file out.
TEST_P(HostileConfiguration, EndsAtOnceWithItsMessage) {
  const Hostile& hostile = GetParam();
  test::TempDir dir("hostile");
  // Keeps the settings in force until the test ends. Declared after `dir`, so the environment is
  // restored before the directory goes.
  std::vector<std::unique_ptr<test::ScopedEnv>> env;
  for (const std::string& setting : hostile.setUp(dir.path())) {
    // Split at the first '=', so a value may hold others: "A=b=c" sets A to "b=c".
    const auto equals = setting.find('=');
    env.push_back(
        std::make_unique<test::ScopedEnv>(setting.substr(0, equals), setting.substr(equals + 1)));
  }
  // The launch policy is needed: a deferred lookup would not start until asked for its result, and
  // the wait below would time nothing. The resolver is made inside, so its construction is timed
  // too.
  auto lookup = std::async(std::launch::async, [] {
    FontResolver resolver;
    return resolver.Resolve("Liberation Sans", true, false).path;
  });
  if (lookup.wait_for(10s) != std::future_status::ready) {
    ADD_FAILURE() << "still looking after 10 s";
    // Lets a lookup blocked on opening a FIFO go on, so that the test can end.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      // Opening the writing end wakes a reader blocked in open, and closing it gives that reader
      // the end of the file. O_NONBLOCK makes the open fail, not block, where no one is reading.
      if (entry.is_fifo()) close(open(entry.path().c_str(), O_WRONLY | O_NONBLOCK));
    }
    // The thread must be done before the environment and the directory are taken away.
    lookup.wait();
    return;
  }
  try {
    // Throws here whatever the lookup threw on its thread.
    const std::string path = lookup.get();
    EXPECT_EQ(hostile.message, nullptr) << "found " << path;
  } catch (const std::runtime_error& e) {
    // Must stop the test when no error was expected, since the search below cannot take a null
    // message.
    ASSERT_NE(hostile.message, nullptr) << e.what();
    EXPECT_NE(std::string(e.what()).find(hostile.message), std::string::npos) << e.what();
  }
}

std::string Include(const fs::path& path) { return "<include>" + path.string() + "</include>\n"; }

INSTANTIATE_TEST_SUITE_P(
    Files, HostileConfiguration,
    ::testing::Values(
        Hostile{"FileIsAFifo",
                [](const fs::path& dir) {
                  MakeFifo(dir / "fonts.conf");
                  return std::vector<std::string>{"FONTCONFIG_FILE=" +
                                                  (dir / "fonts.conf").string()};
                },
                "fonts.conf: it is a FIFO"},
        Hostile{
            "FileIsDevZero",
            [](const fs::path&) { return std::vector<std::string>{"FONTCONFIG_FILE=/dev/zero"}; },
            "/dev/zero: it is a device"},
        Hostile{"FileIsMissing",
                [](const fs::path& dir) {
                  return std::vector<std::string>{"FONTCONFIG_FILE=" +
                                                  (dir / "none.conf").string()};
                },
                "Cannot find the font configuration"},
        Hostile{"FileIsHuge",
                [](const fs::path& dir) {
                  // 2 << 20 is 2097152 blanks, 2 MiB, inside an XML comment: the file is well
                  // formed, and only its size can be the reason to refuse it.
                  WriteConfig(dir / "fonts.conf", "<!--" + std::string(2 << 20, ' ') + "-->\n");
                  return std::vector<std::string>{"FONTCONFIG_FILE=" +
                                                  (dir / "fonts.conf").string()};
                },
                "larger than 1 MiB"},
        Hostile{"IncludeIsAFifo",
                [](const fs::path& dir) {
                  MakeFifo(dir / "extra.conf");
                  // The main file is sound, so the error has to come from following the include.
                  WriteConfig(dir / "fonts.conf", Include(dir / "extra.conf"));
                  return std::vector<std::string>{"FONTCONFIG_FILE=" +
                                                  (dir / "fonts.conf").string()};
                },
                "extra.conf: it is a FIFO"},
        Hostile{"IncludedDirectoryHoldsAFifo",
                [](const fs::path& dir) {
                  // A sound file that sorts before the FIFO, so the check has to go on past the
                  // first file of the directory.
                  WriteConfig(dir / "conf.d" / "10-a.conf", "");
                  MakeFifo(dir / "conf.d" / "20-b.conf");
                  // ignore_missing excuses a path that does not exist, not a file that is there
                  // and cannot be read.
                  WriteConfig(dir / "fonts.conf", "<include ignore_missing=\"yes\">" +
                                                      (dir / "conf.d").string() + "</include>\n");
                  return std::vector<std::string>{"FONTCONFIG_FILE=" +
                                                  (dir / "fonts.conf").string()};
                },
                "20-b.conf: it is a FIFO"},
        Hostile{"PathHoldsAFifo",
                [](const fs::path& dir) {
                  MakeFifo(dir / "fonts.conf");
                  // A bare file name is searched for in the directories of FONTCONFIG_PATH, so the
                  // check has to find the same file fontconfig would.
                  return std::vector<std::string>{"FONTCONFIG_FILE=fonts.conf",
                                                  "FONTCONFIG_PATH=" + dir.string()};
                },
                "fonts.conf: it is a FIFO"},
        Hostile{"SysrootHoldsAFifo",
                [](const fs::path& dir) {
                  MakeFifo(dir / "etc" / "fonts" / "fonts.conf");
                  // The sysroot is put before the absolute path, so the FIFO under `dir` is meant
                  // and not the machine's own file of that name.
                  return std::vector<std::string>{"FONTCONFIG_FILE=/etc/fonts/fonts.conf",
                                                  "FONTCONFIG_SYSROOT=" + dir.string()};
                },
                "fonts.conf: it is a FIFO"},
        // The fonts are in a directory without a cache, scanned: the FIFO is passed over.
        Hostile{"FifoAmongUncachedFonts",
                [](const fs::path& dir) {
                  fs::create_directories(dir / "fonts");
                  // The very font the test asks for, so the lookup can succeed from this directory
                  // alone.
                  fs::copy_file(kLiberation / "LiberationSans-Bold.ttf",
                                dir / "fonts" / "LiberationSans-Bold.ttf");
                  MakeFifo(dir / "fonts" / "x.ttf");
                  WriteConfig(dir / "fonts.conf", "<dir>" + (dir / "fonts").string() + "</dir>\n");
                  return std::vector<std::string>{"FONTCONFIG_FILE=" +
                                                  (dir / "fonts.conf").string()};
                },
                nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
