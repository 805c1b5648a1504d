/*
 * Finds the newer density calls once, at construction, and keeps their pointers, null where
 * user32.dll lacks them. The methods test the pointers and fall back on the system density or the
 * older frame calculation.
 */
#include "platform/win32/window/Dpi.h"

namespace fw {

namespace {

template <class Call>
Call Find(HMODULE module, const char* name) {
  // Through a pointer to a function of no arguments, which any function pointer converts from
  // and back without a warning.
  return module ? reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)))
                : nullptr;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : PixelScale::kLayoutDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

Dpi::Dpi() {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  forWindow_ = Find<ForWindowCall>(user32, "GetDpiForWindow");
  adjust_ = Find<AdjustCall>(user32, "AdjustWindowRectExForDpi");
  using SystemCall = UINT(WINAPI*)();
  const auto forSystem = Find<SystemCall>(user32, "GetDpiForSystem");
  system_ = forSystem ? static_cast<int>(forSystem()) : ScreenDpi();
}

int Dpi::ForWindow(HWND window) const {
  // GetDpiForWindow returns 0 for an invalid window, which then gets the system's density too.
  const UINT dpi = forWindow_ ? forWindow_(window) : 0;
  return dpi ? static_cast<int>(dpi) : system_;
}

RECT Dpi::Outer(RECT client, DWORD style, DWORD exStyle, int dpi) const {
  // Grows the local copy in place: a frame around a client at 0, 0 makes left and top negative, so
  // the outer width is right - left.
  if (!adjust_ || !adjust_(&client, style, FALSE, exStyle, static_cast<UINT>(dpi)))
    AdjustWindowRectEx(&client, style, FALSE, exStyle);
  return client;
}

}  // namespace fw
