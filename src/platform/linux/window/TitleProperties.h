#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/linux/window/XConnection.h"

namespace fw {

// A window's title for every window manager: _NET_WM_NAME in UTF-8, and what
// Xutf8SetWMProperties would set with the title alone (WM_NAME, WM_CLIENT_MACHINE,
// WM_LOCALE_NAME), byte for byte, without the locale database Xlib loads for it.
void SetTitleProperties(::Display* display, Window window, const XAtoms& atoms,
                        const std::string& caption);

}  // namespace fw
