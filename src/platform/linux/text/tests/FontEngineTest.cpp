#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "files/ScopedEnv.h"
#include "platform/linux/text/FontEngine.h"
#include "toolkit/tests/TextSystemContract.h"

namespace fw::test {

// Outside the anonymous namespace, so that CTest's test names show it plainly.
struct FreeTypeText {
  using Engine = FontEngine;
  // Without the original fonts' per-size tables a few cells come out 1 px taller.
  static int MinCellHeight(int expected) { return expected - 1; }
  static int MaxCellHeight(int expected) { return expected + 1; }
};

namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(FontEngineMeasure, TextMeasure, FreeTypeText);
INSTANTIATE_TYPED_TEST_SUITE_P(FontEngineDraw, TextDraw, FreeTypeText);

// A fontconfig configuration that lists no fonts at all, in place of the system one.
TEST(FontEngineMeasure, FaceThatResolvesToNoFileNamesTheFace) {
  const std::string config = ::testing::TempDir() + "fw_text_no_fonts.conf";
  std::FILE* file = std::fopen(config.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
  std::fclose(file);
  {
    const ScopedEnv noFonts{"FONTCONFIG_FILE", config};
    FontEngine engine;
    const FontSpec font = Times(16, false);
    try {
      engine.Measure(font, "A");
      ADD_FAILURE() << "no font file, yet measured";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(font.name), std::string::npos) << e.what();
    }
  }
  std::remove(config.c_str());
}

}  // namespace
}  // namespace fw::test
