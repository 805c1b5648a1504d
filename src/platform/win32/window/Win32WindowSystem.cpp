#include "platform/win32/window/Win32WindowSystem.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "platform/win32/system/Utf16.h"
#include "platform/win32/window/Win32Window.h"
#include "platform/win32/window/WindowProcedure.h"

namespace fw {

namespace {

// Posted to the application's window when it is activated (from the task bar): it passes the
// activation on to the window that last had it.
constexpr UINT kActivateLast = WM_APP + 1;
constexpr int kOffScreen = -32000;
// The icon of the executable's resources.
constexpr int kIconResource = 1;
// The application window's timer that runs the application's rounds inside Windows' loops.
constexpr UINT_PTR kRoundTimer = 1;
// How soon a round runs when no timer is due, to deliver repaints.
constexpr UINT kIdleRoundMs = 100;

void Register(HINSTANCE instance, const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON, 0,
                                           0, LR_DEFAULTSIZE | LR_SHARED));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  // No background brush: Windows never paints over our pixels before we do.
  wc.lpszClassName = name;
  if (!RegisterClassExW(&wc))
    throw std::runtime_error("Cannot register a window class (error " +
                             std::to_string(GetLastError()) + ")");
}

}  // namespace

Win32WindowSystem::Win32WindowSystem(const Clock& clock, const std::string& programName)
    : clock_(clock),
      programName_(Widen(programName)),
      ownerClass_(programName_ + L".Application"),
      windowClass_(programName_ + L".Window"),
      instance_(GetModuleHandleW(nullptr)) {
  Register(instance_, ownerClass_.c_str(), OwnerProcedure);
  Register(instance_, windowClass_.c_str(), Win32Window::Procedure);
  // It is only ever seen as the task-bar entry: no size, and off the screen, where a window
  // system that shows every window (Wine's X windows) shows nothing of it either.
  owner_ = CreateWindowExW(0, ownerClass_.c_str(), programName_.c_str(),
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, kOffScreen,
                           kOffScreen, 0, 0, nullptr, nullptr, instance_, this);
  if (!owner_)
    throw std::runtime_error("Cannot create the application window (error " +
                             std::to_string(GetLastError()) + ")");
}

Win32WindowSystem::~Win32WindowSystem() {
  SetWindowLongPtrW(owner_, GWLP_USERDATA, 0);
  DestroyWindow(owner_);
  UnregisterClassW(windowClass_.c_str(), instance_);
  UnregisterClassW(ownerClass_.c_str(), instance_);
}

std::unique_ptr<WindowPeer> Win32WindowSystem::CreateWindow(const WindowParams& params,
                                                            WindowEventSink& sink) {
  auto window = std::make_unique<Win32Window>(*this, params, sink);
  // The task-bar entry carries the main window's title.
  if (windows_.empty()) SetWindowTextW(owner_, Widen(params.caption).c_str());
  windows_.push_back(window.get());
  return window;
}

void Win32WindowSystem::WaitForEvents(std::optional<Instant> deadline) {
  Withdraw();
  if (!events_.empty()) return;
  if (!deadline) {
    wait_.For(std::nullopt);
    return;
  }
  Duration left = *deadline - clock_.Now();
  if (left > Duration::zero()) wait_.For(left);
}

void Win32WindowSystem::DispatchEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }
  DeliverQueued();
}

void Win32WindowSystem::DeliverQueued() {
  while (!events_.empty()) {
    auto [window, event] = events_.front();
    events_.pop_front();
    window->Sink().OnWindowEvent(event);
  }
}

// The primary monitor, in the pixels of a window there.
TRect Win32WindowSystem::Screen() const {
  return ScaleAt(dpi_.System())
      .Covering({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

PixelScale Win32WindowSystem::ScaleAt(int dpi) const {
  return FittingScale(dpi, kept_, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

void Win32WindowSystem::KeepOnScreen(const TRect& area) {
  kept_ = kept_.Union(area);
  for (Win32Window* window : windows_) window->ScaleChanged();
}

// Windows' own box draws any text in the system's fonts, so the application needs none of its own.
bool Win32WindowSystem::ShowSystemErrorBox(const std::string& message) {
  Withdraw();
  MessageBoxW(nullptr, Widen(message).c_str(), programName_.c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  return true;
}

void Win32WindowSystem::Queue(Win32Window& window, const WindowEvent& event) {
  events_.emplace_back(&window, event);
}

void Win32WindowSystem::VisibilityChanged() {
  bool any = std::any_of(windows_.begin(), windows_.end(),
                         [](const Win32Window* w) { return w->Shown(); });
  if (any != static_cast<bool>(IsWindowVisible(owner_)))
    ShowWindow(owner_, any ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void Win32WindowSystem::HideLater(Win32Window& window) { hiding_.push_back(&window); }

bool Win32WindowSystem::KeepShown(Win32Window& window) { return std::erase(hiding_, &window) > 0; }

// The windows hidden since the last wait leave the screen, and the task-bar entry with the last.
void Win32WindowSystem::Withdraw() {
  if (hiding_.empty()) return;
  for (Win32Window* window : std::exchange(hiding_, {})) window->Withdraw();
  VisibilityChanged();
}

void Win32WindowSystem::Activated(Win32Window& window) { lastActive_ = &window; }

void Win32WindowSystem::EnteredModalLoop() {
  if (modalLoops_++ == 0) SetTimer(owner_, kRoundTimer, USER_TIMER_MINIMUM, nullptr);
}

void Win32WindowSystem::LeftModalLoop() {
  if (modalLoops_ > 0 && --modalLoops_ == 0) KillTimer(owner_, kRoundTimer);
}

// A round of the application's loop from inside one of Windows' loops, then the timer set for
// the next deadline.
void Win32WindowSystem::RunRound() {
  if (modalLoops_ == 0 || failure_) return;
  std::optional<Instant> next;
  try {
    DeliverQueued();
    if (round_) next = round_();
    Withdraw();
  } catch (...) {
    failure_ = std::current_exception();
    KillTimer(owner_, kRoundTimer);
    // Ends the menu or the drag; Windows' loop then returns to ours, which throws it again.
    EndMenu();
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    return;
  }
  UINT ms = kIdleRoundMs;
  if (next) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - clock_.Now()).count();
    ms = static_cast<UINT>(std::clamp<long long>(left, USER_TIMER_MINIMUM, kIdleRoundMs));
  }
  SetTimer(owner_, kRoundTimer, ms, nullptr);
}

void Win32WindowSystem::Forget(Win32Window& window) {
  std::erase_if(events_, [&](const auto& queued) { return queued.first == &window; });
  std::erase(windows_, &window);
  if (lastActive_ == &window) lastActive_ = nullptr;
  if (KeepShown(window)) VisibilityChanged();
}

LRESULT CALLBACK Win32WindowSystem::OwnerProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
  return DispatchToObject(hwnd, message, wParam, lParam, &Win32WindowSystem::owner_,
                          &Win32WindowSystem::OnOwnerMessage);
}

LRESULT Win32WindowSystem::OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:  // the task-bar entry's close
      if (!windows_.empty()) Queue(*windows_.front(), WindowEvent{WindowEvent::Type::Close, {}});
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(owner_, kActivateLast, 0, 0);
      break;
    case kActivateLast:
      if (lastActive_ && lastActive_->Shown()) SetActiveWindow(lastActive_->Handle());
      return 0;
    case WM_ENTERSIZEMOVE:  // the task-bar entry's window menu, and its Move
    case WM_ENTERMENULOOP:
      EnteredModalLoop();
      break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
      LeftModalLoop();
      break;
    case WM_TIMER:
      if (wParam == kRoundTimer) {
        RunRound();
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(owner_, message, wParam, lParam);
}

}  // namespace fw
