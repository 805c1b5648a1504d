#include "platform/win32/window/Win32Window.h"

#include <stdexcept>

#include "platform/win32/system/Utf16.h"
#include "platform/win32/window/Win32WindowSystem.h"
#include "platform/win32/window/WindowProcedure.h"
#include "toolkit/Keys.h"

namespace fw {

namespace {

// A frameless window is all client; a dialog frame has a title and a close box and is not
// resizable.
DWORD StyleFor(TBorderStyle border) {
  return border == TBorderStyle::bsNone ? WS_POPUP : WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

DWORD ExStyleFor(TBorderStyle border) {
  return border == TBorderStyle::bsNone ? 0 : WS_EX_DLGMODALFRAME;
}

int KeyFor(WPARAM virtualKey) {
  switch (virtualKey) {
    case VK_TAB:
      return kKeyTab;
    case VK_RETURN:  // also the keypad's Enter
      return kKeyEnter;
    case VK_SPACE:
      return kKeySpace;
    default:
      return 0;
  }
}

TPoint PointOf(LPARAM lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

Win32Window::Win32Window(Win32WindowSystem& system, const WindowParams& params,
                         WindowEventSink& sink)
    : system_(system),
      sink_(sink),
      style_(StyleFor(params.border)),
      exStyle_(ExStyleFor(params.border)),
      position_{params.left, params.top},
      clientWidth_(params.clientWidth),
      clientHeight_(params.clientHeight),
      dpi_(system.Densities().System()),
      scale_(system.ScaleAt(dpi_)) {
  const TPoint at = scale_.ToDevice(position_);
  const RECT outer = system_.Densities().Outer(
      {0, 0, scale_.ToDevice(clientWidth_), scale_.ToDevice(clientHeight_)}, style_, exStyle_,
      dpi_);
  hwnd_ = CreateWindowExW(exStyle_, system_.WindowClass(), Widen(params.caption).c_str(), style_,
                          at.x, at.y, outer.right - outer.left, outer.bottom - outer.top,
                          system_.Owner(), nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd_)
    throw std::runtime_error("Cannot create a window (error " + std::to_string(GetLastError()) +
                             ")");
  // A window placed on another monitor than the primary takes that one's density.
  if (const int dpi = system_.Densities().ForWindow(hwnd_); dpi != dpi_) {
    dpi_ = dpi;
    ScaleChanged();
  }
}

Win32Window::~Win32Window() {
  // Whatever Windows sends while the window goes is no longer ours to deliver.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  if (visible_) {
    visible_ = false;
    system_.VisibilityChanged();
  }
  DestroyWindow(hwnd_);
  system_.Forget(*this);
}

void Win32Window::SetCaption(const std::string& caption) {
  SetWindowTextW(hwnd_, Widen(caption).c_str());
}

void Win32Window::SetPosition(int left, int top) {
  position_ = {left, top};
  const TPoint at = scale_.ToDevice(position_);
  SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetClientSize(int width, int height) {
  clientWidth_ = width;
  clientHeight_ = height;
  surface_.reset();
  Place();
}

void Win32Window::Place() {
  const TPoint at = scale_.ToDevice(position_);
  const RECT outer = system_.Densities().Outer(
      {0, 0, scale_.ToDevice(clientWidth_), scale_.ToDevice(clientHeight_)}, style_, exStyle_,
      dpi_);
  SetWindowPos(hwnd_, nullptr, at.x, at.y, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::ScaleChanged() {
  const PixelScale scale = system_.ScaleAt(dpi_);
  if (scale == scale_) return;
  scale_ = scale;
  surface_.reset();
  Place();
  Queue(WindowEvent::Type::Expose);
}

// Moved to a monitor of another density: Windows' suggested rectangle, a new surface at the
// new scale, all of it repainted.
void Win32Window::DpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  scale_ = system_.ScaleAt(dpi_);
  surface_.reset();
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Queue(WindowEvent::Type::Expose);
}

void Win32Window::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!visible_) {
    // Taken off the screen at the loop's next wait, after what this round shows: were no window
    // of ours on the screen for a moment, Windows would give the foreground to another program,
    // and ours could not take it back.
    system_.HideLater(*this);
    return;
  }
  if (system_.KeepShown(*this)) return;  // its hide had not happened yet
  // The application's task-bar entry comes before the window.
  system_.VisibilityChanged();
  ShowWindow(hwnd_, SW_SHOW);
}

void Win32Window::Withdraw() { ShowWindow(hwnd_, SW_HIDE); }

void Win32Window::BringToFront() {
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd_);
}

Canvas Win32Window::Surface() {
  if (!surface_)
    surface_ =
        std::make_unique<DibSurface>(scale_.ToDevice(clientWidth_), scale_.ToDevice(clientHeight_));
  return surface_->Pixels(scale_);
}

void Win32Window::Present(const std::vector<TRect>& rects) {
  if (!surface_) return;
  HDC dc = GetDC(hwnd_);
  for (const TRect& rect : rects) surface_->CopyTo(dc, scale_.ToDevice(rect));
  ReleaseDC(hwnd_, dc);
}

void Win32Window::Fill(const TRect& rect, Pixel pixel) {
  HDC dc = GetDC(hwnd_);
  HBRUSH brush = CreateSolidBrush(RGB(pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff));
  const TRect d = scale_.ToDevice(rect);
  RECT area{d.left, d.top, d.right, d.bottom};
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  ReleaseDC(hwnd_, dc);
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchToObject(hwnd, message, wParam, lParam, &Win32Window::hwnd_,
                          &Win32Window::OnMessage);
}

void Win32Window::Queue(WindowEvent::Type type, TPoint point, int key) {
  system_.Queue(*this, WindowEvent{type, point, key});
}

LRESULT Win32Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:  // the close box, Alt+F4, the system menu: the form decides
      Queue(WindowEvent::Type::Close);
      return 0;
    case WM_ERASEBKGND:  // everything is painted by us, so nothing is erased first
      return 1;
    case WM_SYSCOLORCHANGE:  // the user chose other colours: the system colours paint anew
      Queue(WindowEvent::Type::Expose);
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hwnd_, &paint);
      EndPaint(hwnd_, &paint);
      Queue(WindowEvent::Type::Expose);
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* place = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!(place->flags & SWP_NOMOVE))
        Queue(WindowEvent::Type::Moved, scale_.ToLayout(TPoint{place->x, place->y}));
      return 0;
    }
    case WM_DPICHANGED:
      DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) system_.Activated(*this);
      break;
    case WM_ENTERSIZEMOVE:  // a title drag, or the window menu's Move
    case WM_ENTERMENULOOP:
      system_.EnteredModalLoop();
      break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
      system_.LeftModalLoop();
      break;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd_);
      Queue(WindowEvent::Type::MouseDown, scale_.ToLayout(PointOf(lParam)));
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd_) ReleaseCapture();
      Queue(WindowEvent::Type::MouseUp, scale_.ToLayout(PointOf(lParam)));
      return 0;
    case WM_KEYDOWN:
      if (int key = KeyFor(wParam)) {
        keysDown_.insert(key);
        Queue(WindowEvent::Type::KeyDown, {}, key);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (int key = KeyFor(wParam); key && keysDown_.erase(key)) {
        Queue(WindowEvent::Type::KeyUp, {}, key);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace fw
