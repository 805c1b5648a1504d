#include "platform/win32/text/GdiTextSystem.h"
#include "support/TestFonts.h"

namespace fw::test {

std::unique_ptr<TextSystem> MakeTestFonts() { return std::make_unique<GdiTextSystem>(); }

}  // namespace fw::test
