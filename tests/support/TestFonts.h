#pragma once

#include <memory>

#include "toolkit/TextSystem.h"

namespace fw::test {

// The real text system of the platform the tests are built for: FreeType on Linux, GDI on Windows.
std::unique_ptr<TextSystem> MakeTestFonts();
// How many pixels a label's height may differ from the layout's with these fonts: 1 where the
// replacement fonts' ascent and descent round differently; 2 under Wine, which rounds them to the
// nearest pixel where Windows rounds them up.
int TestFontsHeightSlack();

}  // namespace fw::test
