#pragma once

#include <memory>

#include "platform/TextSystem.h"

namespace fw::test {

// The real text system of the platform the tests are built for: FreeType on Linux, GDI on Windows.
std::unique_ptr<TextSystem> MakeTestFonts();

}  // namespace fw::test
