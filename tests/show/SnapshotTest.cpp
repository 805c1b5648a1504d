// Snapshots: what a window paints, written to a PNG file and read back (where libpng is built).
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "files/TempDir.h"
#include "png/PngWriter.h"
#include "support/Show.h"

namespace fw::test {
namespace {

// A form's snapshot as written to a PNG file and read back.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;
  Pixel At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture Snapshot(const TForm& form, const std::filesystem::path& file) {
  SnapshotForm(form, file);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str()))
    throw std::runtime_error(file.string() + ": " + image.message);
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
    throw std::runtime_error(file.string() + ": " + image.message);
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    picture.pixels.push_back(MakePixel(rgb[i], rgb[i + 1], rgb[i + 2]));
  return picture;
}

// Whether the control's area holds a pixel of exactly its font's colour: the solid middle of a
// stroke, not only antialiased edges.
bool HasInk(const Picture& picture, const TControl& control) {
  const TPoint o = control.OriginOnForm();
  const Pixel ink = ColorToPixel(control.Font().Color());
  for (int y = o.y; y < o.y + control.Height(); ++y)
    for (int x = o.x; x < o.x + control.Width(); ++x)
      if (picture.At(x, y) == ink) return true;
  return false;
}

TEST(Windows, SnapshotsShowWhatTheWindowsPaint) {
  Show show;
  ASSERT_TRUE(show.Start()) << show.error;
  show.RunTo(0.2);
  const TempDir dir("snapshots");

  // What reached the screen is what a snapshot holds: the white background, the red heading, the
  // progress bar's empty well.
  const Picture warning = Snapshot(*TitleOS, dir / "warning.png");
  ASSERT_EQ(warning.width, 481);
  ASSERT_EQ(warning.height, 372);
  EXPECT_TRUE(warning.pixels == show.WindowOf(*TitleOS).Pixels());
  EXPECT_EQ(warning.At(5, 5), MakePixel(255, 255, 255));
  EXPECT_TRUE(HasInk(warning, *TitleOS->Vnimanie));
  EXPECT_EQ(warning.At(152 + 60, 184 + 8), MakePixel(212, 208, 200));

  show.RunTo(33);
  // The dark cover is one colour from edge to edge.
  const Picture dark = Snapshot(*Black, dir / "dark.png");
  ASSERT_EQ(dark.width, 1024);
  ASSERT_EQ(dark.height, 750);
  EXPECT_EQ(std::count(dark.pixels.begin(), dark.pixels.end(), MakePixel(64, 64, 64)), 1024 * 750);

  // Each line of the reveal is written in its own colour on the button face, and so is OK.
  const Picture reveal = Snapshot(*TitlePelk, dir / "reveal.png");
  ASSERT_EQ(reveal.width, 413);
  ASSERT_EQ(reveal.height, 272);
  EXPECT_EQ(reveal.At(2, 2), MakePixel(212, 208, 200));
  for (const TControl* control : TitlePelk->Controls()) {
    SCOPED_TRACE(control->Name());
    EXPECT_TRUE(HasInk(reveal, *control));
  }
}

}  // namespace
}  // namespace fw::test
