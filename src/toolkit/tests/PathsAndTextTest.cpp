#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestPlatform.h"
#include "toolkit/Vcl.h"

namespace fw {
namespace {

// The system's own separator between the parts of a name.
std::string Joined(std::initializer_list<const char*> parts) {
  std::string name;
  for (const char* part : parts) {
    if (!name.empty()) name += static_cast<char>(std::filesystem::path::preferred_separator);
    name += part;
  }
  return name;
}

TEST(MapPath, PutsDriveFilesUnderTheDriveRoot) {
  test::TestPlatform parts;
  TApplication app(parts.Take());
  EXPECT_EQ(app.MapPath("D:\\My progects and video\\Program\\sounds\\floor3.wav"),
            Joined({"/nonexistent/drives", "d", "My progects and video", "Program", "sounds",
                    "floor3.wav"}));
  EXPECT_EQ(app.MapPath("c:\\x.wav"), Joined({"/nonexistent/drives", "c", "x.wav"}));
  for (const char* bad : {"floor3.wav", "D:floor3.wav", "\\\\host\\share\\a.wav", "D:\\a\\..\\b",
                          "D:\\a\\\\b", "D:\\a/b.wav", ""})
    EXPECT_THROW(app.MapPath(bad), std::invalid_argument) << bad;
}

// Any folder name, whatever the system's narrow code page can spell.
TEST(MapPath, KeepsEveryCharacterOfTheRootAndTheName) {
  test::TestPlatform parts;
  Platform platform = parts.Take();
  platform.driveRoot = "/nonexistent/Шутка 日本";
  TApplication app(std::move(platform));
  EXPECT_EQ(app.MapPath("D:\\Звуки\\тревога.wav"),
            Joined({"/nonexistent/Шутка 日本", "d", "Звуки", "тревога.wav"}));
}

TEST(SysUtils, IntegerTextRoundTrips) {
  for (long long v : {0LL, 30LL, -3LL, -2147483649LL}) EXPECT_EQ(StrToInt(IntToStr(v)), v);
  EXPECT_EQ(IntToStr(-4), "-4");
  for (const char* bad : {"", "-", "7 ", "+7", "x", "1e3"})
    EXPECT_THROW(StrToInt(bad), std::invalid_argument) << bad;
}

TEST(ProgressBar, PositionIsHeldInsideTheRange) {
  test::TestPlatform parts;
  TApplication app(parts.Take());
  TForm form(app);
  TProgressBar& bar = form.Adopt(std::make_unique<TProgressBar>(form));
  bar.SetMax(30);
  bar.SetPosition(31);
  EXPECT_EQ(bar.Position(), 30);
  bar.SetPosition(-1);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetPosition(12);
  bar.SetMax(10);
  EXPECT_EQ(bar.Position(), 10);
}

TEST(Icon, ReadsTheApplicationIcon) {
  Icon icon = ReadXpm(EmbeddedResource("fakewipe.xpm"));
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  EXPECT_EQ(icon.pixels.size(), 32u * 32u);
  EXPECT_THROW(ReadXpm("\"2 1 1 1\", \". c #000000\", \"...\""), std::runtime_error);
  EXPECT_THROW(ReadXpm("\"1 1 1 1\", \". c red\", \".\""), std::runtime_error);
}

}  // namespace
}  // namespace fw
