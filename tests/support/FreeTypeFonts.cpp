#include "platform/linux/text/FontEngine.h"
#include "support/TestFonts.h"

namespace fw::test {

std::unique_ptr<TextSystem> MakeTestFonts() { return std::make_unique<FontEngine>(); }

int TestFontsHeightSlack() { return 1; }

}  // namespace fw::test
