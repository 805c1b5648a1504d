#include "platform/win32/system/Win32.h"
// <windows.h>'s RGB macro would rename the toolkit's RGB.
#undef RGB
#include "toolkit/Colors.h"

namespace fw {

// The user's scheme, as Windows has it now (240,240,240 button faces on Windows 10, or a high
// contrast scheme): the indices of our system colours are Windows' own.
Pixel SystemColorPixel(unsigned index) {
  const COLORREF color = GetSysColor(static_cast<int>(index));
  return MakePixel(GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace fw
