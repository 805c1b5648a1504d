#include "platform/linux/window/TitleProperties.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <clocale>
#include <cstring>

#include "platform/linux/window/LegacyTitle.h"

namespace fw {

namespace {

void SetText(::Display* display, Window window, Atom property, Atom type, const char* bytes,
             std::size_t length) {
  XChangeProperty(display, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(bytes), static_cast<int>(length));
}

}  // namespace

void SetTitleProperties(::Display* display, Window window, const XAtoms& atoms,
                        const std::string& caption) {
  const LegacyTitle legacy = EncodeLegacyTitle(caption);
  SetText(display, window, XA_WM_NAME, legacy.compound ? atoms.compoundText : XA_STRING,
          legacy.bytes.data(), legacy.bytes.size());
  // The host's name as it is, empty when it cannot be had, as Xlib sets it.
  char host[256] = {};
  gethostname(host, sizeof host);
  host[sizeof host - 1] = '\0';
  SetText(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, host, std::strlen(host));
  // The locale's name only, which needs none of its data.
  if (const char* locale = std::setlocale(LC_CTYPE, nullptr))
    SetText(display, window, atoms.wmLocaleName, XA_STRING, locale, std::strlen(locale));
  SetText(display, window, atoms.netWmName, atoms.utf8String, caption.data(), caption.size());
}

}  // namespace fw
