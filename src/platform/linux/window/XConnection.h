#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/linux/window/PixelFormat.h"
#include "platform/linux/window/XErrors.h"
#include "toolkit/Geometry.h"
#include "toolkit/paint/PixelScale.h"

namespace fw {

class XWindow;

// The atoms our windows use, interned in one request.
struct XAtoms {
  Atom wmProtocols, wmDeleteWindow, motifWmHints, netWmName, utf8String, netWmIcon, netWmPid,
      netWmUserTime, netActiveWindow, netFrameExtents, timestamp, netSupported, wmState,
      compoundText, wmLocaleName;
};

// The display opened, but its screen offers no true colour to draw our windows in; a message
// can still be shown there with the server's own means (ShowCoreErrorBox).
class NoTrueColour : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The connection to the X display and what every window of ours shares: the true-colour visual
// we draw in and its pixel format, the primary monitor, the atoms, whether the server takes
// images through shared memory, and which window is whose.
// Xlib's macros come with this header: include it after our own headers.
class XConnection {
 public:
  // Throws std::runtime_error when there is no display, NoTrueColour when its screen has no
  // true-colour visual. `programName` names the program's windows and its messages.
  explicit XConnection(std::string programName);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  ::Display* Display() const { return display_.get(); }
  int Screen() const { return screen_; }
  Window Root() const { return root_; }
  ::Visual* Visual() const { return drawing_.visual; }
  int Depth() const { return drawing_.depth; }
  const PixelFormat& Format() const { return drawing_.format; }
  Colormap Colors() const { return colormap_; }
  const XAtoms& Atoms() const { return atoms_; }
  const std::string& ProgramName() const { return programName_; }

  // The primary monitor on the root window (the first monitor when none is primary, the whole
  // screen without RandR), in device pixels. Our windows' coordinates have their origin at its
  // top-left corner.
  const TRect& Primary() const { return primary_; }
  // The density the desktop publishes (Xft.dpi), and the scale our layout pixels are drawn at.
  int Dpi() const { return dpi_; }
  const PixelScale& Scale() const { return scale_; }
  void SetScale(PixelScale scale) { scale_ = scale; }
  // A point in our layout coordinates on the root window, and back.
  TPoint OnRoot(TPoint p) const {
    const TPoint d = scale_.ToDevice(p);
    return {d.x + primary_.left, d.y + primary_.top};
  }
  TPoint FromRoot(TPoint p) const {
    return scale_.ToLayout(TPoint{p.x - primary_.left, p.y - primary_.top});
  }

  // Whether images may go up through MIT-SHM: the server has it and no attach has failed yet.
  bool SharedMemory() const { return sharedMemory_; }
  void SharedMemoryFailed() { sharedMemory_ = false; }

  // The server's time now, from a property change on `window`, which must select property
  // events. The server answers at once: this waits for it (a round trip), never for the window
  // manager. CurrentTime when the window is gone.
  Time ServerTime(Window window);

  // Whether the window manager running now says it supports the hint `atom` (_NET_SUPPORTED).
  bool WindowManagerSupports(Atom atom) const;

  // The values of a window's 32-bit property of that type, at most `most` of them (Xlib hands
  // format 32 back as longs); empty when it is absent, of another type or of another format.
  std::vector<long> Property32(Window window, Atom property, Atom type, long most) const;

  // Waits until the display has an event to read, or the timeout passes (none: for ever). Events
  // Xlib has already read count as ready. Throws a protocol error that came in before it.
  void Wait(std::optional<std::chrono::nanoseconds> timeout);

  // The protocol errors that are not known to be harmless: raised after the calls that read them.
  XErrors& Errors() { return *errors_; }

  void Register(Window window, XWindow& peer) { windows_[window] = &peer; }
  const std::map<Window, XWindow*>& Windows() const { return windows_; }
  void Unregister(Window window) { windows_.erase(window); }
  XWindow* Find(Window window) const;

 private:
  struct Closer {
    void operator()(::Display* display) const { XCloseDisplay(display); }
  };

  // The true-colour visual our windows are drawn in.
  struct Drawing {
    ::Visual* visual;
    int depth;
    PixelFormat format;
  };
  static Drawing ChooseDrawing(::Display* display, const std::string& programName);

  // Closing the display reads its last errors, which need somewhere to go: the display is
  // declared after (and so goes before) what its error handler uses, also when the constructor
  // throws.
  const std::string programName_;  // read by the error handler until the display is closed
  std::map<Window, XWindow*> windows_;
  std::unique_ptr<XErrors> errors_;
  std::unique_ptr<::Display, Closer> display_;
  int screen_;
  Window root_;
  Drawing drawing_;
  Colormap colormap_;
  bool ownColormap_;
  TRect primary_;
  int dpi_;
  PixelScale scale_;
  XAtoms atoms_;
  bool sharedMemory_;
};

}  // namespace fw
