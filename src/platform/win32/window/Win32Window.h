#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/system/Win32.h"
#include "platform/win32/window/DibSurface.h"
#include "toolkit/WindowSystem.h"

namespace fw {

class Win32WindowSystem;

// One top-level window: a popup owned by the application's hidden window, so that it has no
// task-bar entry of its own. Its messages become WindowEvents, queued by the window system until
// the loop dispatches them: Windows sends messages from inside ShowWindow and SetWindowPos, and the
// form that made the call must not be entered again from there.
class Win32Window final : public WindowPeer {
 public:
  // Throws std::runtime_error when Windows cannot make the window.
  Win32Window(Win32WindowSystem& system, const WindowParams& params, WindowEventSink& sink);
  ~Win32Window() override;

  void SetCaption(const std::string& caption) override;
  void SetPosition(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetVisible(bool visible) override;
  void BringToFront() override;
  Canvas Surface() override;
  void Present(const std::vector<TRect>& rects) override;
  void Fill(const TRect& rect, Pixel pixel) override;

  // Takes the window off the screen: the window system's part of a hide.
  void Withdraw();

  HWND Handle() const { return hwnd_; }
  // The window system's scale for a density has changed: the window takes its size and place at
  // the new one.
  void ScaleChanged();
  bool Shown() const { return visible_; }
  WindowEventSink& Sink() const { return sink_; }

  // The procedure of the window class the window system registers for its windows.
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Queue(WindowEvent::Type type, TPoint point = {}, int key = 0);
  // Puts the window where its layout place and size are at the current scale.
  void Place();
  void DpiChanged(int dpi, const RECT& suggested);

  Win32WindowSystem& system_;
  WindowEventSink& sink_;
  DWORD style_;
  DWORD exStyle_;
  HWND hwnd_ = nullptr;
  // The outer top-left corner and the client size, in layout pixels.
  TPoint position_;
  int clientWidth_;
  int clientHeight_;
  int dpi_;  // of the window's monitor
  PixelScale scale_;
  bool visible_ = false;
  // Made at the first paint, remade when the size changes.
  std::unique_ptr<DibSurface> surface_;
  // Keys pressed in this window: a release counts only for these.
  std::set<int> keysDown_;
};

}  // namespace fw
