#pragma once

#include <SDL.h>

#include <vector>

#include "platform/WindowSystem.h"

typedef struct _XDisplay Display;

namespace fw {

class SdlWindowSystem;

class SdlWindow final : public WindowPeer {
 public:
  SdlWindow(SdlWindowSystem& system, const WindowParams& params, WindowEventSink& sink);
  ~SdlWindow() override;

  void SetCaption(const std::string& caption) override;
  void SetPosition(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetVisible(bool visible) override;
  void BringToFront() override;
  Canvas Surface() override;
  void Present(const std::vector<TRect>& rects) override;

  // Where the outer top-left corner is when SDL reports the client area at x, y: SDL gives the
  // client's place, the form wants the frame's.
  TPoint OuterCorner(int x, int y) const;
  WindowEventSink& Sink() { return sink_; }
  Display* XDisplay() const { return display_; }

 private:
  void SetDialogHints();
  void SetIcon(const Icon& icon);
  void SetLegacyTitle(const std::string& caption);
  // The frame's left and top widths (_NET_FRAME_EXTENTS), as the window manager now has them.
  TPoint FrameExtents() const;

  SdlWindowSystem& system_;
  WindowEventSink& sink_;
  TBorderStyle border_;
  SDL_Window* window_ = nullptr;
  Display* display_ = nullptr;
  unsigned long xwindow_ = 0;
  bool mapped_ = false;
  // Used only when the window surface is not 32-bit XRGB: we paint here and convert on Present.
  std::vector<Pixel> shadow_;
};

}  // namespace fw
