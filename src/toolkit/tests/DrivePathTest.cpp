#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/DrivePath.h"
#include "toolkit/Utf8Path.h"

namespace fw {
namespace {

struct Mapped {
  const char* windows;
  const char* under;  // the path under the drive root; null where the name is refused
};

const Mapped kCases[] = {
    {"D:\\My progects and video\\Program\\sounds\\floor3.wav",
     "d/My progects and video/Program/sounds/floor3.wav"},
    {"c:\\x.wav", "c/x.wav"},
    {"Z:\\", "z"},
    {"floor3.wav", nullptr},
    {"D:floor3.wav", nullptr},
    {"\\\\host\\share\\a.wav", nullptr},
    {"1:\\a.wav", nullptr},
    {"D:\\a\\..\\b", nullptr},
    {"D:\\.\\b", nullptr},
    {"D:\\a\\\\b", nullptr},
    {"D:\\a/b.wav", nullptr},
    {"", nullptr},
};

TEST(MapDrivePath, PutsEachDriveInTheFolderOfItsLetterAndRefusesAnythingElse) {
  const std::filesystem::path root = "/nonexistent/drives";
  for (const Mapped& c : kCases) {
    SCOPED_TRACE(c.windows);
    if (c.under)
      EXPECT_EQ(MapDrivePath(root, c.windows), root / c.under);
    else
      EXPECT_THROW(MapDrivePath(root, c.windows), std::invalid_argument);
  }
}

// Any folder name, whatever the system's narrow code page can spell.
TEST(MapDrivePath, KeepsEveryCharacterOfTheRootAndTheName) {
  const std::filesystem::path mapped =
      MapDrivePath(PathFromUtf8("/nonexistent/Шутка 日本"), "D:\\Звуки\\тревога.wav");
  EXPECT_EQ(Utf8FromPath(mapped.filename()), "тревога.wav");
  EXPECT_EQ(Utf8FromPath(mapped.parent_path().filename()), "Звуки");
  EXPECT_EQ(Utf8FromPath(mapped.parent_path().parent_path().parent_path()),
            "/nonexistent/Шутка 日本");
}

}  // namespace
}  // namespace fw
