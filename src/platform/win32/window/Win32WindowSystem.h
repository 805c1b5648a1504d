#pragma once

#include <deque>
#include <exception>
#include <utility>
#include <vector>

#include "platform/win32/system/Win32.h"
#include "platform/win32/window/MessageWait.h"
#include "toolkit/Clock.h"
#include "toolkit/WindowSystem.h"

namespace fw {

class Win32Window;

// Real windows on the Windows desktop. One hidden application window owns them all, so the
// program has exactly one task-bar entry while any of them is visible, and none otherwise; that
// entry's close closes the main window (the first one made).
class Win32WindowSystem final : public WindowSystem {
 public:
  static constexpr const wchar_t* kWindowClass = L"fakewipe.Window";

  // Throws std::runtime_error when Windows refuses the window classes.
  explicit Win32WindowSystem(const Clock& clock);
  ~Win32WindowSystem() override;

  std::unique_ptr<WindowPeer> CreateWindow(const WindowParams& params,
                                           WindowEventSink& sink) override;
  void WaitForEvents(std::optional<Instant> deadline) override;
  void DispatchEvents() override;
  TRect Screen() const override;
  bool ShowSystemErrorBox(const std::string& message) override;
  void SetRound(Round round) override { round_ = std::move(round); }

  // For the windows: their owner, their events, their lives.
  HWND Owner() const { return owner_; }
  void Queue(Win32Window& window, const WindowEvent& event);
  void VisibilityChanged();
  // A hide waits for the loop's next wait, so that a window shown in the same round is on the
  // screen first; KeepShown cancels one still waiting, and says whether there was one.
  void HideLater(Win32Window& window);
  bool KeepShown(Win32Window& window);
  void Activated(Win32Window& window);
  // Windows' own loops (a title drag, a window menu) hold the thread between these two; the
  // application's rounds run from a timer of ours meanwhile.
  void EnteredModalLoop();
  void LeftModalLoop();
  void Forget(Win32Window& window);

 private:
  static LRESULT CALLBACK OwnerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Withdraw();
  void DeliverQueued();
  void RunRound();

  const Clock& clock_;
  HINSTANCE instance_;
  MessageWait wait_;
  HWND owner_ = nullptr;
  std::vector<Win32Window*> windows_;  // in the order made: the first is the main window
  Win32Window* lastActive_ = nullptr;
  std::vector<Win32Window*> hiding_;  // hidden, still on the screen until the next wait
  std::deque<std::pair<Win32Window*, WindowEvent>> events_;
  Round round_;
  int modalLoops_ = 0;  // Windows' loops we are inside, nested
  // What a round inside one of Windows' loops threw: it cannot pass through Windows' own code, so
  // it ends the loop and is thrown again once the loop has returned.
  std::exception_ptr failure_;
};

}  // namespace fw
