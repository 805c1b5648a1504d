#pragma once

#include "platform/win32/system/Win32.h"
#include "toolkit/paint/PixelScale.h"

namespace fw {

// The density Windows draws each window at: its own monitor's, through the calls Windows 10 (1607)
// has, or the system's where they are missing (Windows 7, 8). They are looked up at run time, so
// the program still starts where they do not exist.
class Dpi {
 public:
  Dpi();

  int System() const { return system_; }
  // The window's monitor's density.
  int ForWindow(HWND window) const;
  // The outer rectangle around a client rectangle, at the density.
  RECT Outer(RECT client, DWORD style, DWORD exStyle, int dpi) const;

 private:
  using ForWindowCall = UINT(WINAPI*)(HWND);
  using AdjustCall = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

  int system_;
  ForWindowCall forWindow_;
  AdjustCall adjust_;
};

}  // namespace fw
