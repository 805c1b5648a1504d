#include "platform/linux/window/XWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/linux/window/TitleProperties.h"
#include "platform/linux/window/XConnection.h"
#include "toolkit/Keys.h"

namespace fw {

namespace {

// Xlib names its event types with macros, and one of them is also the name of one of our events.
constexpr int kExposeEvent = Expose;
#undef Expose

// _MOTIF_WM_HINTS: which of the fields below count, and the frame's functions and decorations.
constexpr long kMotifFunctions = 1, kMotifDecorations = 2;
constexpr long kMotifMove = 4, kMotifClose = 32;
constexpr long kMotifBorder = 2, kMotifTitle = 8, kMotifMenu = 16;

Window Create(XConnection& x, const WindowParams& params, int width, int height) {
  XSetWindowAttributes attributes{};
  // No background: the server would paint it over every exposed part before we draw there.
  attributes.background_pixmap = None;
  attributes.border_pixel = 0;
  attributes.bit_gravity = NorthWestGravity;
  attributes.colormap = x.Colors();
  attributes.event_mask = ExposureMask | StructureNotifyMask | PropertyChangeMask |
                          FocusChangeMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                          ButtonReleaseMask;
  const TPoint at = x.OnRoot({params.left, params.top});
  return XCreateWindow(x.Display(), x.Root(), at.x, at.y, x.Scale().ToDevice(width),
                       x.Scale().ToDevice(height), 0, x.Depth(), InputOutput, x.Visual(),
                       CWBackPixmap | CWBorderPixel | CWBitGravity | CWColormap | CWEventMask,
                       &attributes);
}

int KeyOf(KeySym sym) {
  switch (sym) {
    case XK_Tab:
      return kKeyTab;
    case XK_Return:
    case XK_KP_Enter:
      return kKeyEnter;
    case XK_space:
      return kKeySpace;
    case XK_Escape:
      return kKeyEscape;
    default:
      return 0;
  }
}

}  // namespace

XWindow::XWindow(XConnection& connection, const WindowParams& params, WindowEventSink& sink)
    : x_(connection),
      sink_(sink),
      width_(std::max(1, params.clientWidth)),
      height_(std::max(1, params.clientHeight)),
      placement_({params.left, params.top}, connection.OnRoot({params.left, params.top})),
      window_(Create(connection, params, width_, height_)),
      facts_(connection, window_),
      image_(connection, window_) {
  ::Display* display = x_.Display();
  SetCaption(params.caption);
  SetSizeHints();
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  wm.input = True;
  wm.initial_state = NormalState;
  XSetWMHints(display, window_, &wm);
  std::string name = x_.ProgramName();
  XClassHint names{name.data(), name.data()};
  XSetClassHint(display, window_, &names);
  Atom protocols[] = {x_.Atoms().wmDeleteWindow};
  XSetWMProtocols(display, window_, protocols, 1);
  const long pid = getpid();
  XChangeProperty(display, window_, x_.Atoms().netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  SetFrameHints(params.border);
  if (params.icon) SetIcon(*params.icon);
  x_.Register(window_, *this);
}

XWindow::~XWindow() {
  x_.Unregister(window_);
  XDestroyWindow(x_.Display(), window_);
}

// The frame the window manager draws, by the Motif hints every one of them reads: a dialog's
// title bar with its close box and menu, for moving and closing only; or nothing at all.
void XWindow::SetFrameHints(TBorderStyle border) {
  long hints[5] = {kMotifDecorations, 0, 0, 0, 0};
  if (border == TBorderStyle::bsDialog) {
    hints[0] |= kMotifFunctions;
    hints[1] = kMotifMove | kMotifClose;
    hints[2] = kMotifBorder | kMotifTitle | kMotifMenu;
  }
  const Atom atom = x_.Atoms().motifWmHints;
  XChangeProperty(x_.Display(), window_, atom, atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

void XWindow::SetIcon(const Icon& icon) {
  // Width, height, then the pixels as ARGB, row by row.
  std::vector<long> data{icon.width, icon.height};
  for (size_t i = 0; i < icon.pixels.size(); ++i)
    data.push_back(icon.transparent[i] ? 0 : static_cast<long>(0xFF000000u | icon.pixels[i]));
  XChangeProperty(x_.Display(), window_, x_.Atoms().netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
}

// Our own place and size, which the window manager keeps to: with NorthWest gravity the window's
// position is where the frame's top-left corner goes. Nobody resizes the window but us.
void XWindow::SetSizeHints() {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
  const TPoint at = x_.OnRoot(placement_.Outer());
  hints.x = at.x;
  hints.y = at.y;
  hints.width = hints.min_width = hints.max_width = x_.Scale().ToDevice(width_);
  hints.height = hints.min_height = hints.max_height = x_.Scale().ToDevice(height_);
  hints.win_gravity = NorthWestGravity;
  XSetWMNormalHints(x_.Display(), window_, &hints);
}

void XWindow::SetUserTime(unsigned long time) {
  const long value = static_cast<long>(time);
  XChangeProperty(x_.Display(), window_, x_.Atoms().netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

void XWindow::SetCaption(const std::string& caption) {
  SetTitleProperties(x_.Display(), window_, x_.Atoms(), caption);
}

void XWindow::SetPosition(int left, int top) {
  const TPoint at = placement_.MoveTo({left, top}, facts_);
  XMoveWindow(x_.Display(), window_, at.x, at.y);
}

void XWindow::SetClientSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  imageHoldsWindow_ = false;
  SetSizeHints();
  XResizeWindow(x_.Display(), window_, x_.Scale().ToDevice(width_), x_.Scale().ToDevice(height_));
}

void XWindow::ScaleChanged() {
  SetClientSize(width_, height_);
  const TPoint at = placement_.RequestWanted(facts_);
  XMoveWindow(x_.Display(), window_, at.x, at.y);
}

void XWindow::SetVisible(bool visible) {
  if (visible == mapped_) return;
  mapped_ = visible;
  shown_ = false;
  exposed_ = false;
  if (visible) {
    // The window manager gives a new window the focus when its user time is the newest.
    SetUserTime(x_.ServerTime(window_));
    placement_.Mapping();
    XMapWindow(x_.Display(), window_);
  } else {
    placement_.Withdrawn();
    keysDown_.clear();
    // Withdrawn rather than unmapped: the window manager lets go of it even when the user has
    // minimised it, and its taskbar entry goes.
    XWithdrawWindow(x_.Display(), window_, x_.Screen());
  }
  XFlush(x_.Display());
}

void XWindow::BringToFront() {
  // A window manager that prevents focus stealing activates a window only for a request newer
  // than the user's last input anywhere; the server's time now is.
  const Time now = x_.ServerTime(window_);
  SetUserTime(now);
  XRaiseWindow(x_.Display(), window_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = x_.Atoms().netActiveWindow;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // from an application
  event.xclient.data.l[1] = static_cast<long>(now);
  XSendEvent(x_.Display(), x_.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(x_.Display());
}

Canvas XWindow::Surface() {
  const PixelScale& scale = x_.Scale();
  return image_.Pixels(scale.ToDevice(width_), scale.ToDevice(height_), scale);
}

void XWindow::Present(const std::vector<TRect>& rects) {
  std::vector<TRect> device;
  for (const TRect& r : rects) {
    device.push_back(x_.Scale().ToDevice(r));
    if (r.left <= 0 && r.top <= 0 && r.right >= width_ && r.bottom >= height_)
      imageHoldsWindow_ = true;
  }
  image_.Put(device);
}

void XWindow::Fill(const TRect& rect, Pixel pixel) {
  imageHoldsWindow_ = false;
  image_.Fill(x_.Scale().ToDevice(rect), pixel);
}

void XWindow::Follow(const PlacementSteps& steps) {
  if (steps.moved) sink_.OnWindowEvent({WindowEvent::Type::Moved, *steps.moved, 0});
  if (steps.request) XMoveWindow(x_.Display(), window_, steps.request->x, steps.request->y);
}

void XWindow::NoteKeysAlreadyDown() {
  keysHeldBefore_.clear();
  char keys[32] = {};
  XQueryKeymap(x_.Display(), keys);
  for (unsigned int code = 0; code < 256; ++code)
    if (keys[code / 8] & (1 << (code % 8))) keysHeldBefore_.insert(code);
}

bool XWindow::Unmapped() const {
  XWindowAttributes attributes{};
  return !XGetWindowAttributes(x_.Display(), window_, &attributes) ||
         attributes.map_state == IsUnmapped;
}

std::optional<long> XWindow::WindowManagerState() const {
  const std::vector<long> state = x_.Property32(window_, x_.Atoms().wmState, x_.Atoms().wmState, 2);
  if (state.empty()) return std::nullopt;
  return state[0];
}

void XWindow::UnmappedByOther() {
  if (!mapped_ || !shown_ || !Unmapped()) return;
  // Minimised, or the window manager has yet to say: its change of WM_STATE comes next.
  const std::optional<long> state = WindowManagerState();
  if (state && *state != WithdrawnState) return;
  Lost();
}

void XWindow::Lost() {
  if (lost_) return;
  lost_ = true;
  sink_.OnWindowEvent({WindowEvent::Type::Close, {}, 0});
}

void XWindow::DeliverKey(const XEvent& event) {
  XKeyEvent key = event.xkey;
  if (keysHeldBefore_.count(key.keycode)) {
    if (event.type == KeyRelease) keysHeldBefore_.erase(key.keycode);
    return;
  }
  const int code = KeyOf(XLookupKeysym(&key, 0));
  if (!code) return;
  if (event.type == KeyPress) {
    // A held key repeats its presses.
    if (!keysDown_.insert(code).second) return;
    sink_.OnWindowEvent({WindowEvent::Type::KeyDown, {}, code});
  } else {
    // A key pressed before the focus came here is not ours to release.
    if (!keysDown_.erase(code)) return;
    sink_.OnWindowEvent({WindowEvent::Type::KeyUp, {}, code});
  }
}

void XWindow::Handle(const XEvent& event) {
  switch (event.type) {
    case kExposeEvent:
      if (event.xexpose.count != 0) break;
      exposed_ = mapped_;
      // What the server lost is put again from the image, not drawn again: a window first drawn
      // before the window manager mapped it (the drawing then is lost) is put once it maps.
      if (imageHoldsWindow_)
        image_.Put({x_.Scale().ToDevice(TRect{0, 0, width_, height_})});
      else
        sink_.OnWindowEvent({WindowEvent::Type::Expose, {}, 0});
      break;
    case ConfigureNotify:
      Follow(placement_.Configured(event.xconfigure.send_event,
                                   {event.xconfigure.x, event.xconfigure.y}, facts_));
      break;
    case MapNotify:
      if (mapped_) shown_ = true;
      Follow(placement_.Mapped(facts_));
      break;
    case UnmapNotify:
      UnmappedByOther();
      break;
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) Lost();
      break;
    case ReparentNotify:
      Follow(placement_.Reparented(event.xreparent.parent != x_.Root(),
                                   {event.xreparent.x, event.xreparent.y}, facts_));
      break;
    case PropertyNotify:
      // The window manager let go of a window another client unmapped.
      if (event.xproperty.atom == x_.Atoms().wmState) UnmappedByOther();
      if (event.xproperty.atom == x_.Atoms().netFrameExtents)
        Follow(placement_.SidesChanged(facts_));
      break;
    case ClientMessage:
      if (event.xclient.message_type == x_.Atoms().wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == x_.Atoms().wmDeleteWindow)
        sink_.OnWindowEvent({WindowEvent::Type::Close, {}, 0});
      break;
    case KeyPress:
    case KeyRelease:
      DeliverKey(event);
      break;
    case ButtonPress:
    case ButtonRelease:
      if (event.xbutton.button != Button1) break;
      sink_.OnWindowEvent(
          {event.type == ButtonPress ? WindowEvent::Type::MouseDown : WindowEvent::Type::MouseUp,
           x_.Scale().ToLayout(TPoint{event.xbutton.x, event.xbutton.y}), 0});
      break;
    case FocusIn:
      // Coming back to a window whose key is held is no new focus.
      if (keysDown_.empty()) NoteKeysAlreadyDown();
      break;
    case FocusOut:
      keysDown_.clear();
      break;
    default:
      break;
  }
}

}  // namespace fw
