#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Desktop.h"
#include "support/Show.h"

namespace fw::fault {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kLiberation = "/usr/share/fonts/truetype/liberation2";
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";
const fs::path kUrw = "/usr/share/fonts/opentype/urw-base35";
// A face with Latin and Armenian letters, and no Cyrillic ones.
const fs::path kArmenian = "/usr/share/fonts/truetype/noto/NotoSansArmenian-Regular.ttf";

// How the run ends.
enum class Ends {
  ErrorBox,   // a box says why; dismissed, the program exits 1
  Warning,    // the show runs: its warning comes up (then the test ends it)
  Reveal,     // the show runs to its congratulations; OK ends it with 0
  NoDisplay,  // no display: the message on stderr, exit 1
};

struct Hostile {
  const char* name;
  // Sets up `dir` and returns the environment (NAME=value, or a bare NAME to unset it).
  std::function<std::vector<std::string>(const fs::path& dir)> setUp;
  Ends ends;
  const char* said;  // part of what the program says on stderr (and in its box)
  // Done to the files once the warning is up.
  std::function<void(const fs::path& dir)> duringShow = nullptr;
  const char* wrapper = nullptr;  // a shell command run before the program ("$0")
};

void WriteConfig(const fs::path& file, const std::string& body) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig>\n" << body << "</fontconfig>\n";
}

void MakeFifo(const fs::path& path) {
  fs::create_directories(path.parent_path());
  if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make " + path.string());
}

// The system's rules (aliases, preferences) over font directories of the test's own.
std::string Config(const fs::path& dir, const std::vector<fs::path>& fonts,
                   const std::string& rules = "") {
  std::string body;
  for (const fs::path& font : fonts) body += "<dir>" + font.string() + "</dir>\n";
  body += "<cachedir>" + (dir / "cache").string() + "</cachedir>\n";
  body += "<include>/etc/fonts/conf.d</include>\n" + rules;
  WriteConfig(dir / "fonts.conf", body);
  return "FONTCONFIG_FILE=" + (dir / "fonts.conf").string();
}

// Copies of the windows' fonts, in a directory without a cache.
fs::path CopiedFonts(const fs::path& dir) {
  fs::create_directories(dir / "fonts");
  for (const char* file :
       {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
        "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"})
    fs::copy_file(kLiberation / file, dir / "fonts" / file);
  return dir / "fonts";
}

// A configuration of copied fonts, with their cache written by fontconfig (as fc-cache would).
std::string CachedFonts(const fs::path& dir) {
  const std::string config = Config(dir, {CopiedFonts(dir)});
  FcConfig* writer = FcConfigCreate();
  FcConfigParseAndLoad(writer, reinterpret_cast<const FcChar8*>((dir / "fonts.conf").c_str()),
                       FcTrue);
  FcConfigBuildFonts(writer);
  FcConfigDestroy(writer);
  if (fs::is_empty(dir / "cache")) throw std::runtime_error("no cache written");
  return config;
}

void CutInHalf(const fs::path& fonts) {
  for (const auto& entry : fs::directory_iterator(fonts))
    fs::resize_file(entry.path(), fs::file_size(entry.path()) / 2);
}

class FontEnvironment : public ::testing::TestWithParam<Hostile> {};

// A font configuration or font files that would hang the program, kill it or leave it silent:
// each run ends within its time with the right status, and says what is wrong where the user
// sees it (the error box; the server's own box when our text is what failed).
TEST_P(FontEnvironment, EndsInTimeAndSaysWhy) {
  const Hostile& hostile = GetParam();
  TempDir dir("fonts");
  Desktop desktop;
  ShowOptions options;
  options.env = hostile.setUp(dir.path());
  if (hostile.ends == Ends::NoDisplay) options.env.push_back("DISPLAY");
  if (hostile.wrapper) options.wrapper = {"sh", "-c", hostile.wrapper};
  Show show(desktop, options);
  if (hostile.duringShow) {
    show.WaitFor(kWarningTitle, 20s);
    hostile.duringShow(dir.path());
  }
  ExitStatus status;
  switch (hostile.ends) {
    case Ends::ErrorBox:
      show.DismissError(show.WaitFor(kErrorTitle, 45s));
      status = show.End(5s);
      EXPECT_TRUE(status.exited && status.code == 1) << status.Describe();
      break;
    case Ends::Warning:
      show.WaitFor(kWarningTitle, 20s);
      show.Program().Signal(SIGTERM);
      show.End(5s);
      break;
    case Ends::Reveal:
      show.ClickOk(show.WaitFor(kRevealTitle, 45s));
      status = show.End(5s);
      EXPECT_TRUE(status.exited && status.code == 0) << status.Describe();
      break;
    case Ends::NoDisplay:
      status = show.End(10s);
      EXPECT_TRUE(status.exited && status.code == 1) << status.Describe();
      break;
  }
  const std::string err = show.Stderr();
  if (hostile.said) {
    EXPECT_NE(err.find(hostile.said), std::string::npos) << err;
  }
  // A family said once, not at every lookup.
  const auto drawn = err.find("is drawn with");
  if (drawn != std::string::npos) {
    EXPECT_EQ(err.find("\"Times New Roman\" is drawn", drawn + 1), std::string::npos) << err;
  }
}

std::vector<std::string> FifoConfig(const fs::path& dir) {
  MakeFifo(dir / "fonts.conf");
  return {"FONTCONFIG_FILE=" + (dir / "fonts.conf").string()};
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontEnvironment,
    ::testing::Values(
        Hostile{"ConfigurationIsAFifo", FifoConfig, Ends::ErrorBox, "fonts.conf: it is a FIFO"},
        Hostile{"ConfigurationIsAFifoWithoutDisplay", FifoConfig, Ends::NoDisplay, "fakewipe: "},
        Hostile{
            "ConfigurationIsDevZero",
            [](const fs::path&) { return std::vector<std::string>{"FONTCONFIG_FILE=/dev/zero"}; },
            Ends::ErrorBox, "/dev/zero: it is a device"},
        Hostile{
            "ConfigurationIsDevZeroWithoutDisplay",
            [](const fs::path&) { return std::vector<std::string>{"FONTCONFIG_FILE=/dev/zero"}; },
            Ends::NoDisplay, "fakewipe: "},
        Hostile{
            "ConfigurationPathHoldsAFifo",
            [](const fs::path& dir) {
              MakeFifo(dir / "fonts.conf");
              return std::vector<std::string>{"FONTCONFIG_FILE", "FONTCONFIG_PATH=" + dir.string()};
            },
            Ends::ErrorBox, "fonts.conf: it is a FIFO"},
        Hostile{"SysrootHoldsAFifo",
                [](const fs::path& dir) {
                  MakeFifo(dir / "etc" / "fonts" / "fonts.conf");
                  return std::vector<std::string>{"FONTCONFIG_FILE",
                                                  "FONTCONFIG_SYSROOT=" + dir.string()};
                },
                Ends::ErrorBox, "fonts.conf: it is a FIFO"},
        Hostile{"IncludeOfAFifo",
                [](const fs::path& dir) {
                  MakeFifo(dir / "more.conf");
                  return std::vector<std::string>{
                      Config(dir, {kLiberation},
                             "<include>" + (dir / "more.conf").string() + "</include>\n")};
                },
                Ends::ErrorBox, "more.conf: it is a FIFO"},
        Hostile{"FifoNamedTtfAmongUncachedFonts",
                [](const fs::path& dir) {
                  MakeFifo(CopiedFonts(dir) / "x.ttf");
                  return std::vector<std::string>{Config(dir, {dir / "fonts"})};
                },
                Ends::Warning, nullptr},
        Hostile{"ConfigurationMissing",
                [](const fs::path& dir) {
                  return std::vector<std::string>{"FONTCONFIG_FILE=" +
                                                  (dir / "none.conf").string()};
                },
                Ends::ErrorBox, "Cannot find the font configuration"},
        Hostile{"NoFontAtAll",
                [](const fs::path& dir) { return std::vector<std::string>{Config(dir, {})}; },
                Ends::ErrorBox, "No installed font matches \"Times New Roman\""},
        Hostile{"FewDescriptors", [](const fs::path&) { return std::vector<std::string>{}; },
                Ends::ErrorBox, "Too many open files", nullptr, "ulimit -n 6 && exec \"$0\""},
        Hostile{"FontsCutInHalf",
                [](const fs::path& dir) {
                  CutInHalf(CopiedFonts(dir));
                  return std::vector<std::string>{Config(dir, {dir / "fonts"})};
                },
                Ends::ErrorBox, "cut short"},
        Hostile{"FontsCutShortDuringTheShow",
                [](const fs::path& dir) {
                  return std::vector<std::string>{Config(dir, {CopiedFonts(dir)})};
                },
                Ends::ErrorBox, "cut short",
                [](const fs::path& dir) {
                  for (const auto& font : fs::directory_iterator(dir / "fonts"))
                    fs::resize_file(font.path(), 0);
                }},
        // Another program rebuilding the caches cuts one short while the show runs.
        Hostile{"CacheCutShortDuringTheShow",
                [](const fs::path& dir) { return std::vector<std::string>{CachedFonts(dir)}; },
                Ends::Reveal, nullptr,
                [](const fs::path& dir) {
                  for (const auto& cache : fs::directory_iterator(dir / "cache"))
                    fs::resize_file(cache.path(), 0);
                }},
        // fontconfig opens a cache by the name it gives it, and the font directory's .uuid
        // where there is none: a FIFO in either place is no cache, and the fonts are scanned.
        Hostile{"FifoInPlaceOfTheCache",
                [](const fs::path& dir) {
                  const std::string config = CachedFonts(dir);
                  for (const auto& cache : fs::directory_iterator(dir / "cache")) {
                    if (cache.path().filename().string().find(".cache-") == std::string::npos)
                      continue;
                    fs::remove(cache.path());
                    MakeFifo(cache.path());
                  }
                  return std::vector<std::string>{config};
                },
                Ends::Reveal, nullptr},
        Hostile{"FifoNamedUuidInAFontDirectory",
                [](const fs::path& dir) {
                  MakeFifo(CopiedFonts(dir) / ".uuid");
                  return std::vector<std::string>{Config(dir, {dir / "fonts"})};
                },
                Ends::Reveal, nullptr},
        Hostile{"FaceWithoutCyrillic",
                [](const fs::path& dir) {
                  fs::create_directories(dir / "fonts");
                  fs::copy_file(kArmenian, dir / "fonts" / kArmenian.filename());
                  return std::vector<std::string>{Config(dir, {dir / "fonts"})};
                },
                Ends::ErrorBox, "has no Cyrillic letters"},
        Hostile{
            "OnlyDejaVu",
            [](const fs::path& dir) { return std::vector<std::string>{Config(dir, {kDejaVu})}; },
            Ends::Warning, "\"Times New Roman\" is drawn with DejaVu Serif"},
        Hostile{"UrwInsteadOfLiberation",
                [](const fs::path& dir) {
                  return std::vector<std::string>{Config(dir, {kUrw, kDejaVu})};
                },
                Ends::Warning, "\"Times New Roman\" is drawn with Nimbus Roman"},
        Hostile{"LiberationRejected",
                [](const fs::path& dir) {
                  return std::vector<std::string>{Config(
                      dir, {kLiberation, kDejaVu},
                      "<selectfont><rejectfont><pattern><patelt name=\"family\"><string>Liberation "
                      "Serif</string></patelt></pattern></rejectfont></selectfont>\n")};
                },
                Ends::Warning, "\"Times New Roman\" is drawn with DejaVu Serif"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw::fault
