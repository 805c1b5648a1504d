#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/ScopedEnv.h"
#include "files/TempDir.h"
#include "platform/linux/text/FontResolver.h"

namespace fw {
namespace {

namespace fs = std::filesystem;

struct Face {
  const char* name;
  bool bold, italic;
};
const Face kFaces[] = {{"Times New Roman", false, false},
                       {"Times New Roman", true, false},
                       {"Times New Roman", false, true},
                       {"Arial", true, false},
                       {"Arial", false, false}};

struct Machine {
  const char* name;
  std::vector<const char*> dirs;   // none: the system's own configuration
  const char* rules;               // put in the configuration as they are
  const char* noticed;             // the name drawn with another family than its own or its aliases
  const char* included = nullptr;  // a file the configuration includes after its rules
  bool below = false;  // the directories linked into one of the test's own, which is configured
};

FontFile FontconfigMatch(FcConfig& config, const Face& face) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.name));
  FcPatternAddInteger(pattern, FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, face.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(&config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(&config, pattern, &result);
  FontFile file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file.path = reinterpret_cast<const char*>(path);
  if (match) FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

class FontChoice : public ::testing::TestWithParam<Machine> {};

// The face of every style the windows use is the one fontconfig itself chooses from its whole
// font set (built here, caches and all, in a directory of the test's own), <rejectfont> and
// <acceptfont> included; a face of another family is said once on stderr, and only then.
TEST_P(FontChoice, IsFontconfigsOwnChoice) {
  const Machine& machine = GetParam();
  test::TempDir dir("choice");
  std::optional<test::ScopedEnv> own;
  if (!machine.dirs.empty()) {
    std::ofstream config(dir / "fonts.conf");
    config << "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    if (machine.below) {
      fs::create_directory(dir / "fonts");
      for (const char* font : machine.dirs)
        fs::create_directory_symlink(font, dir / "fonts" / fs::path(font).filename());
      config << "  <dir>" << (dir / "fonts").string() << "</dir>\n";
    } else {
      for (const char* font : machine.dirs) config << "  <dir>" << font << "</dir>\n";
    }
    config << "  <cachedir>" << (dir / "cache").string() << "</cachedir>\n"
           << "  <include>/etc/fonts/conf.d</include>\n"
           << machine.rules;
    if (machine.included) {
      std::ofstream(dir / "more.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                       << machine.included << "</fontconfig>\n";
      config << "  <include>" << (dir / "more.conf").string() << "</include>\n";
    }
    config << "</fontconfig>\n";
    config.close();
    own.emplace("FONTCONFIG_FILE", (dir / "fonts.conf").string());
  }
  FcConfig* reference = FcConfigCreate();
  ASSERT_TRUE(FcConfigParseAndLoad(reference, nullptr, FcTrue));
  ASSERT_TRUE(FcConfigBuildFonts(reference));

  ::testing::internal::CaptureStderr();
  FontResolver resolver;
  for (const Face& face : kFaces) {
    const FontFile expected = FontconfigMatch(*reference, face);
    EXPECT_EQ(resolver.Resolve(face.name, face.bold, face.italic), expected)
        << face.name << (face.bold ? " bold" : "") << (face.italic ? " italic" : "") << ": "
        << expected.path;
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  FcConfigDestroy(reference);
  if (machine.noticed) {
    const std::string name = std::string("\"") + machine.noticed + "\"";
    const auto said = err.find(name + " is drawn with");
    EXPECT_NE(said, std::string::npos) << err;
    EXPECT_EQ(err.find(name, said + 1), std::string::npos) << "said twice: " << err;
  } else {
    EXPECT_EQ(err, "");
  }
}

const char* const kLiberation = "/usr/share/fonts/truetype/liberation2";
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";
const char* const kUrw = "/usr/share/fonts/opentype/urw-base35";

INSTANTIATE_TEST_SUITE_P(
    Machines, FontChoice,
    ::testing::Values(
        Machine{"System", {}, "", nullptr},
        Machine{"LiberationAndDejaVu", {kLiberation, kDejaVu}, "", nullptr},
        Machine{"OnlyDejaVu", {kDejaVu}, "", "Times New Roman"},
        Machine{"UrwInsteadOfLiberation", {kUrw, kDejaVu}, "", "Times New Roman"},
        Machine{"LiberationSerifRejected",
                {kLiberation, kDejaVu, kUrw},
                "<selectfont><rejectfont><pattern><patelt name=\"family\"><string>Liberation "
                "Serif</string></patelt></pattern></rejectfont></selectfont>\n",
                "Times New Roman"},
        Machine{
            "LiberationFilesRejectedBarOne",
            {kLiberation, kDejaVu},
            "<selectfont><rejectfont><glob>*/liberation2/*</glob></rejectfont>\n"
            "<acceptfont><glob>*/LiberationSerif-Bold.ttf</glob></acceptfont></selectfont>\n",
            // Times New Roman: its one accepted face, bold for every style, as fontconfig has it.
            "Arial"},
        // The directories the main file names are indexed while the rest is read: what the rest
        // adds or rejects is still what counts.
        Machine{"DirectoryAddedByAnInclude",
                {kDejaVu},
                "",
                nullptr,
                "<dir>/usr/share/fonts/truetype/liberation2</dir>\n"},
        Machine{"SubdirectoryRejected",
                {kLiberation, kDejaVu},
                "<selectfont><rejectfont><glob>*/liberation2</glob></rejectfont></selectfont>\n",
                "Times New Roman",
                nullptr,
                true},
        // The rules choose among the directories found below the configured ones, not those.
        Machine{"ConfiguredDirectoryMatchedByARejectGlob",
                {kLiberation, kDejaVu},
                "<selectfont><rejectfont><glob>*/liberation2</glob></rejectfont></selectfont>\n",
                nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
