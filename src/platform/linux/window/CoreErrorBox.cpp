/*
 * Puts a message in a small fixed-size window with core Xlib calls and blocks until the user
 * dismisses it. The constructor wraps and measures the text, sizes the window to fit and creates
 * it unmapped; Run then maps it and handles its events, redrawing on exposure, and the destructor
 * releases the window and its resources. One entry point opens and closes a connection of its own,
 * the other borrows the caller's and leaves it open.
 */
#include "platform/linux/window/CoreErrorBox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace fw {

namespace {

constexpr int kMargin = 14;
constexpr int kButtonWidth = 72, kButtonHeight = 24;
constexpr std::size_t kLineCharacters = 64;

// The message in lines of at most kLineCharacters, broken at spaces where it can be.
std::vector<std::string> Wrap(const std::string& message) {
  // Lengths count bytes. The search for a space may land on index 64 itself, so a space right
  // after 64 characters still gives a full line. The space at the cut is dropped, and an empty
  // message yields one empty line.
  std::vector<std::string> lines;
  std::string rest = message;
  while (rest.size() > kLineCharacters) {
    std::size_t cut = rest.rfind(' ', kLineCharacters);
    // A cut at 0 would push an empty line, so a lone leading space counts as no space and the text
    // is split at 64.
    if (cut == std::string::npos || cut == 0) cut = kLineCharacters;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
  }
  lines.push_back(rest);
  return lines;
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

class CoreBox {
 public:
  CoreBox(Display* display, const std::string& programName, const std::string& message)
      : display_(display), screen_(DefaultScreen(display)), lines_(Wrap(message)) {
    font_ = XLoadQueryFont(display, "fixed");
    // Without "fixed", the metrics of the default GC's font stand in; if those cannot be had
    // either, the constants below and 8 pixels per character do.
    const XFontStruct* font =
        font_ ? font_ : XQueryFont(display, XGContextFromGC(DefaultGC(display, screen_)));
    fallback_ = font_ ? nullptr : const_cast<XFontStruct*>(font);
    lineHeight_ = font ? font->ascent + font->descent + 2 : 15;
    ascent_ = font ? font->ascent : 11;
    int widest = kButtonWidth;
    for (const std::string& line : lines_)
      widest = std::max(widest, font ? XTextWidth(const_cast<XFontStruct*>(font), line.data(),
                                                  static_cast<int>(line.size()))
                                     : static_cast<int>(line.size()) * 8);
    width_ = widest + 2 * kMargin;
    // One line at the 15-pixel fallback gives 14 + 15 + 14 + 24 + 14 = 81, which puts the button's
    // top at 43, one margin below the text.
    height_ =
        kMargin + static_cast<int>(lines_.size()) * lineHeight_ + kMargin + kButtonHeight + kMargin;
    const int left = std::max(0, (DisplayWidth(display, screen_) - width_) / 2);
    const int top = std::max(0, (DisplayHeight(display, screen_) - height_) / 2);
    const unsigned long black = BlackPixel(display, screen_), white = WhitePixel(display, screen_);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screen_), left, top, width_, height_,
                                  1, black, white);
    // Selected before the window is mapped, so that the first Expose is not missed.
    XSelectInput(
        display, window_,
        ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XStoreName(display, window_, programName.c_str());
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(programName.data()),
                    static_cast<int>(programName.size()));
    // Whose window it is, for the window manager and anyone watching, as on our own windows.
    const unsigned long pid = static_cast<unsigned long>(getpid());
    // Xlib reads format 32 data as an array of long, even where long has 64 bits, hence the type
    // of pid.
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    std::string name = programName;
    XClassHint names{name.data(), name.data()};
    XSetClassHint(display, window_, &names);
    XSizeHints hints{};
    hints.flags = PPosition | PMinSize | PMaxSize;
    hints.x = left;
    hints.y = top;
    // Equal minimum and maximum sizes ask the window manager not to resize the box, whose layout
    // is computed only once.
    hints.min_width = hints.max_width = width_;
    hints.min_height = hints.max_height = height_;
    XSetWMNormalHints(display, window_, &hints);
    deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With this protocol announced, a close request arrives as a ClientMessage that ends Run;
    // without it a window manager may cut the whole connection instead.
    XSetWMProtocols(display, window_, &deleteWindow_, 1);
    gc_ = XCreateGC(display, window_, 0, nullptr);
    XSetForeground(display, gc_, black);
    XSetBackground(display, gc_, white);
    if (font_) XSetFont(display, gc_, font_->fid);
  }

  ~CoreBox() {
    XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    if (font_) XFreeFont(display_, font_);
    // XQueryFont only describes a font and loads none, so just the description is freed here.
    if (fallback_) XFreeFontInfo(nullptr, fallback_, 1);
    // A borrowed connection stays open after the box, so the destroy request must not be left
    // waiting in Xlib's buffer.
    XFlush(display_);
  }
  CoreBox(const CoreBox&) = delete;
  CoreBox& operator=(const CoreBox&) = delete;

  void Run() {
    XMapRaised(display_, window_);
    bool pressed = false;
    for (;;) {
      XEvent event;
      XNextEvent(display_, &event);
      // On the program's own connection the other windows' events come too.
      if (event.xany.window != window_) continue;
      switch (event.type) {
        case Expose:
          // Expose events come in runs that count down to 0. Draw repaints the whole content, so
          // the last of a run is enough.
          if (event.xexpose.count == 0) Draw();
          break;
        case ButtonPress:
          // A click counts only if it starts and ends on the button; sliding off before the
          // release cancels it.
          pressed = event.xbutton.button == Button1 && OnButton(event.xbutton.x, event.xbutton.y);
          break;
        case ButtonRelease:
          if (pressed && OnButton(event.xbutton.x, event.xbutton.y)) return;
          pressed = false;
          break;
        case KeyPress: {
          const KeySym sym = XLookupKeysym(&event.xkey, 0);
          if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_space || sym == XK_Escape) return;
          break;
        }
        case ClientMessage:
          if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) return;
          break;
        case DestroyNotify:
          return;
        default:
          break;
      }
    }
  }

 private:
  int ButtonLeft() const { return (width_ - kButtonWidth) / 2; }
  int ButtonTop() const { return height_ - kMargin - kButtonHeight; }
  bool OnButton(int x, int y) const {
    return x >= ButtonLeft() && x < ButtonLeft() + kButtonWidth && y >= ButtonTop() &&
           y < ButtonTop() + kButtonHeight;
  }

  void Draw() {
    int y = kMargin + ascent_;
    for (const std::string& line : lines_) {
      XDrawString(display_, window_, gc_, kMargin, y, line.data(), static_cast<int>(line.size()));
      y += lineHeight_;
    }
    // Xlib's outline covers one pixel more than the given size each way, so the -1 makes it match
    // the 72 by 24 area that OnButton tests.
    XDrawRectangle(display_, window_, gc_, ButtonLeft(), ButtonTop(), kButtonWidth - 1,
                   kButtonHeight - 1);
    XDrawString(display_, window_, gc_, ButtonLeft() + kButtonWidth / 2 - 6,
                ButtonTop() + (kButtonHeight + ascent_) / 2 - 1, "OK", 2);
    XFlush(display_);
  }

  Display* display_;
  int screen_;
  std::vector<std::string> lines_;
  XFontStruct* font_ = nullptr;
  XFontStruct* fallback_ = nullptr;
  int lineHeight_ = 0, ascent_ = 0, width_ = 0, height_ = 0;
  Window window_ = 0;
  Atom deleteWindow_ = 0;
  GC gc_ = nullptr;
};

}  // namespace

void ShowCoreErrorBox(const std::string& programName, const std::string& message) {
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return;
  ShowCoreErrorBox(*display, programName, message);
}

void ShowCoreErrorBox(Display& display, const std::string& programName,
                      const std::string& message) {
  // The temporary box is destroyed at the end of this statement, while the display is still open.
  CoreBox(&display, programName, message).Run();
}

}  // namespace fw
