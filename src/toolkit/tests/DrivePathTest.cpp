#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "toolkit/DrivePath.h"

namespace fw {
namespace {

struct Mapped {
  const char* windows;
  const char* under;  // the path under the drive root; null where the name is refused
};

// The name with the system's own separator in place of each '/'.
std::string Native(std::string name) {
  for (char& c : name)
    if (c == '/') c = static_cast<char>(std::filesystem::path::preferred_separator);
  return name;
}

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
  const std::string root = "/nonexistent/drives";
  for (const Mapped& c : kCases) {
    SCOPED_TRACE(c.windows);
    if (c.under)
      EXPECT_EQ(MapDrivePath(root, c.windows), root + Native(std::string("/") + c.under));
    else
      EXPECT_THROW(MapDrivePath(root, c.windows), std::invalid_argument);
  }
}

// Any folder name, whatever the system's narrow code page can spell.
TEST(MapDrivePath, KeepsEveryCharacterOfTheRootAndTheName) {
  EXPECT_EQ(MapDrivePath("/nonexistent/Шутка 日本", "D:\\Звуки\\тревога.wav"),
            "/nonexistent/Шутка 日本" + Native("/d/Звуки/тревога.wav"));
}

}  // namespace
}  // namespace fw
