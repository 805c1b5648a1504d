#pragma once

#include <string>
#include <string_view>

namespace fw {

// A title as window managers without _NET_WM_NAME read it (WM_NAME): STRING when every character
// is Latin-1, else compound text: Latin-1 and ASCII as they are, Cyrillic in ISO 8859-5, and
// whatever else in UTF-8 segments. These are the bytes Xlib's own conversion gives for such text,
// made without the locale database it loads to make them. Other scripts (Greek, Latin-2, CJK),
// which Xlib writes in character sets of their own, go in UTF-8 segments: they read the same.
struct LegacyTitle {
  bool compound;  // COMPOUND_TEXT, else STRING
  std::string bytes;
};

// `utf8` up to its first NUL, as Xlib reads a C string; bytes that are no UTF-8 are left out.
LegacyTitle EncodeLegacyTitle(std::string_view utf8);

}  // namespace fw
