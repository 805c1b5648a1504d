/*
 * Backs the test fonts with GdiTextSystem and settles the height slack at run time.
 */
#include <windows.h>

#include "platform/win32/text/GdiTextSystem.h"
#include "support/TestFonts.h"

namespace fw::test {

std::unique_ptr<TextSystem> MakeTestFonts() { return std::make_unique<GdiTextSystem>(); }

int TestFontsHeightSlack() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports wine_get_version and Windows' own does not, which tells the two apart.
  const bool underWine = ntdll && GetProcAddress(ntdll, "wine_get_version");
  return underWine ? 2 : 1;
}

}  // namespace fw::test
