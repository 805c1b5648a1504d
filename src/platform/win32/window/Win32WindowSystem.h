#pragma once

#include <deque>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/system/Win32.h"
#include "platform/win32/window/Dpi.h"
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
  // Throws std::runtime_error when Windows refuses the window classes, which are named for
  // `programName` as is the task-bar entry until the main window is made.
  Win32WindowSystem(const Clock& clock, const std::string& programName);
  ~Win32WindowSystem() override;

  std::unique_ptr<WindowPeer> CreateWindow(const WindowParams& params,
                                           WindowEventSink& sink) override;
  void WaitForEvents(std::optional<Instant> deadline) override;
  void DispatchEvents() override;
  TRect Screen() const override;
  void KeepOnScreen(const TRect& area) override;
  bool ShowSystemErrorBox(const std::string& message) override;
  void SetRound(Round round) override { round_ = std::move(round); }

  // For the windows: their owner, their events, their lives.
  HWND Owner() const { return owner_; }
  const wchar_t* WindowClass() const { return windowClass_.c_str(); }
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
  const Dpi& Densities() const { return dpi_; }
  // The scale a window of that density is drawn at: the density's own, or less where what must
  // be seen whole would not fit the primary monitor at it.
  PixelScale ScaleAt(int dpi) const;

 private:
  static LRESULT CALLBACK OwnerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnOwnerMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Withdraw();
  void DeliverQueued();
  void RunRound();

  const Clock& clock_;
  const std::wstring programName_;
  const std::wstring ownerClass_;
  const std::wstring windowClass_;
  HINSTANCE instance_;
  MessageWait wait_;
  Dpi dpi_;
  TRect kept_;  // what must fit the primary monitor whole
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
