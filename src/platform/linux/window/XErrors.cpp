#include "platform/linux/window/XErrors.h"

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

namespace fw {

namespace {

// Marks the display's entry that leads to its XErrors. Xlib frees the entry itself when the
// display closes; what it points to is not Xlib's.
int FreeNothing(XExtData*) { return 0; }

XEDataObject Object(::Display* display) {
  XEDataObject object;
  object.display = display;
  return object;
}

// "X_CreatePixmap" for a core request, "request 130.3" for an extension's.
std::string RequestName(::Display* display, const XErrorEvent& error) {
  const std::string code = std::to_string(error.request_code);
  if (error.request_code < 128) {
    char name[128] = "";
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), "", name, sizeof name);
    if (name[0]) return name;
  }
  return "request " + code + "." + std::to_string(error.minor_code);
}

}  // namespace

XErrors::XErrors(::Display* display, std::function<bool(unsigned long)> ours)
    : display_(display), ours_(std::move(ours)) {
  // The handler is the process's, and finds this object through the display it is given. The
  // entry is allocated as Xlib frees it.
  auto* entry = static_cast<XExtData*>(std::calloc(1, sizeof(XExtData)));
  if (!entry) throw std::bad_alloc();
  entry->number = XAddExtension(display)->extension;
  entry->free_private = FreeNothing;
  entry->private_data = reinterpret_cast<XPointer>(this);
  XAddToExtensionList(XEHeadOfExtensionList(Object(display)), entry);
  XSetErrorHandler(Handle);
}

int XErrors::Handle(::Display* display, XErrorEvent* error) {
  // Only Xlib's own memory is read here, and nothing is sent: Xlib is in the middle of a call.
  for (XExtData* entry = *XEHeadOfExtensionList(Object(display)); entry; entry = entry->next) {
    if (entry->free_private == FreeNothing) {
      reinterpret_cast<XErrors*>(entry->private_data)->Keep(*error);
      break;
    }
  }
  return 0;
}

void XErrors::Keep(const XErrorEvent& error) {
  if (toleratedFrom_ && error.serial >= *toleratedFrom_) {
    toleratedFailed_ = true;
    return;
  }
  if ((error.error_code == BadWindow || error.error_code == BadDrawable) && ours_(error.resourceid))
    return;
  if (!kept_) kept_ = error;
}

bool XErrors::Tolerate(const std::function<void()>& requests) {
  toleratedFrom_ = NextRequest(display_);
  toleratedFailed_ = false;
  requests();
  // Errors of earlier requests come in here too, and are kept as usual.
  XSync(display_, False);
  toleratedFrom_.reset();
  return toleratedFailed_;
}

void XErrors::Raise() {
  if (!kept_) return;
  const XErrorEvent error = *kept_;
  kept_.reset();
  char text[256] = "";
  XGetErrorText(display_, error.error_code, text, sizeof text);
  throw std::runtime_error("the X display " + std::string(DisplayString(display_)) +
                           " refused a request (" + RequestName(display_, error) + "): " + text);
}

}  // namespace fw
