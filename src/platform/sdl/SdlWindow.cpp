#include "platform/sdl/SdlWindow.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/SdlWindowSystem.h"

namespace fw {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

SdlWindow::SdlWindow(SdlWindowSystem& system, const WindowParams& params, WindowEventSink& sink)
    : system_(system), sink_(sink), border_(params.border) {
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (border_ == TBorderStyle::bsNone) flags |= SDL_WINDOW_BORDERLESS;
  window_ = SDL_CreateWindow(params.caption.c_str(), params.left, params.top, params.clientWidth,
                             params.clientHeight, flags);
  if (!window_) Fail("Cannot create a window");
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_DestroyWindow(window_);
    throw std::runtime_error("fakewipe runs on an X11 display");
  }
  display_ = info.info.x11.display;
  xwindow_ = info.info.x11.window;
  SetLegacyTitle(params.caption);
  if (border_ == TBorderStyle::bsDialog) SetDialogHints();
  if (params.icon) SetIcon(*params.icon);
  system_.Register(SDL_GetWindowID(window_), this);
}

SdlWindow::~SdlWindow() {
  system_.Unregister(SDL_GetWindowID(window_));
  SDL_DestroyWindow(window_);
}

// A dialog frame: title, close box and moving only (no minimise, no maximise, no resizing).
void SdlWindow::SetDialogHints() {
  struct {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  } hints{1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};  // functions MOVE|CLOSE; decorations BORDER|TITLE|MENU
  Atom atom = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display_, xwindow_, atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
}

void SdlWindow::SetIcon(const Icon& icon) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;  // the window works without its icon
  auto* out = static_cast<Uint32*>(surface->pixels);
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x) {
      size_t i = static_cast<size_t>(y) * icon.width + x;
      out[y * (surface->pitch / 4) + x] = icon.transparent[i] ? 0 : (0xFF000000u | icon.pixels[i]);
    }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void SdlWindow::SetCaption(const std::string& caption) {
  SDL_SetWindowTitle(window_, caption.c_str());
  SetLegacyTitle(caption);
}

// SDL writes WM_NAME in the locale's character set, which garbles Cyrillic in the C locale; task
// bars and tools that read WM_NAME rather than _NET_WM_NAME would show that. Compound text
// carries any title in every locale.
void SdlWindow::SetLegacyTitle(const std::string& caption) {
  std::string text = caption;
  char* list[] = {text.data()};
  XTextProperty property{};
  // Only a failure of the conversion itself leaves SDL's title (characters it cannot carry come out
  // as its default character).
  if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &property) < Success) return;
  XSetWMName(display_, xwindow_, &property);
  XFree(property.value);
  XFlush(display_);
}

void SdlWindow::SetPosition(int left, int top) {
  if (border_ == TBorderStyle::bsNone || !mapped_) {
    SDL_SetWindowPosition(window_, left, top);
    return;
  }
  // SDL places the client area of a framed window; we are given the frame's corner.
  TPoint border = FrameExtents();
  SDL_SetWindowPosition(window_, left + border.x, top + border.y);
}

TPoint SdlWindow::OuterCorner(int x, int y) const {
  if (border_ == TBorderStyle::bsNone) return {x, y};
  TPoint border = FrameExtents();
  return {x - border.x, y - border.y};
}

TPoint SdlWindow::FrameExtents() const {
  Atom atom = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  TPoint extents{0, 0};
  if (XGetWindowProperty(display_, xwindow_, atom, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32 && count == 4) {
    const long* values = reinterpret_cast<const long*>(data);  // left, right, top, bottom
    extents = {static_cast<int>(values[0]), static_cast<int>(values[2])};
  }
  if (data) XFree(data);
  return extents;
}

void SdlWindow::SetClientSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void SdlWindow::SetVisible(bool visible) {
  if (visible == mapped_) return;
  mapped_ = visible;
  if (visible) {
    SDL_ShowWindow(window_);
  } else {
    SDL_HideWindow(window_);
    // A window the user minimised is not "shown" for SDL; withdraw it anyway, or its taskbar entry
    // would stay.
    XWithdrawWindow(display_, xwindow_, DefaultScreen(display_));
    XFlush(display_);
  }
}

void SdlWindow::BringToFront() { SDL_RaiseWindow(window_); }

Canvas SdlWindow::Surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) Fail("Cannot draw into the window");
  if (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
      surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    shadow_.clear();
    return Canvas(static_cast<Pixel*>(surface->pixels), surface->w, surface->h, surface->pitch / 4);
  }
  shadow_.resize(static_cast<size_t>(surface->w) * surface->h);
  return Canvas(shadow_.data(), surface->w, surface->h, surface->w);
}

void SdlWindow::Present(const std::vector<TRect>& rects) {
  std::vector<SDL_Rect> parts;
  for (const TRect& rect : rects)
    parts.push_back({rect.left, rect.top, rect.Width(), rect.Height()});
  if (!shadow_.empty()) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
        shadow_.data(), surface->w, surface->h, 32, surface->w * 4, SDL_PIXELFORMAT_RGB888);
    if (from) {
      for (SDL_Rect& r : parts) SDL_BlitSurface(from, &r, surface, &r);
      SDL_FreeSurface(from);
    }
  }
  // One update for all of them: SDL waits for the X server once per call.
  SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size()));
}

}  // namespace fw
