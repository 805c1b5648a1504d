#pragma once

#include "platform/win32/system/Win32.h"

namespace fw {

// What a window procedure does for a window that belongs to one object: the object, given as
// CreateWindowExW's last argument, learns its handle at WM_NCCREATE and is kept in the window's
// user data, and its `onMessage` takes every message from then on; before that, and once the
// user data is cleared, Windows' default handles them.
template <class T>
LRESULT DispatchToObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, HWND T::*handle,
                         LRESULT (T::*onMessage)(UINT, WPARAM, LPARAM)) {
  if (message == WM_NCCREATE) {
    auto* object = static_cast<T*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    object->*handle = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  auto* object = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  return object ? (object->*onMessage)(message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace fw
