#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/window/WindowImage.h"
#include "toolkit/WindowSystem.h"

typedef union _XEvent XEvent;

namespace fw {

class XConnection;

// One top-level window on the X display, with the hints that let the window managers place it
// where we say and frame it as we ask.
class XWindow final : public WindowPeer {
 public:
  XWindow(XConnection& connection, const WindowParams& params, WindowEventSink& sink);
  ~XWindow() override;

  void SetCaption(const std::string& caption) override;
  void SetPosition(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetVisible(bool visible) override;
  void BringToFront() override;
  Canvas Surface() override;
  void Present(const std::vector<TRect>& rects) override;
  void Fill(const TRect& rect, Pixel pixel) override;

  // The display's scale has changed: the window takes its size and place at the new one.
  void ScaleChanged();
  // An event the display delivered for this window.
  void Handle(const XEvent& event);

 private:
  void SetFrameHints(TBorderStyle border);
  void SetIcon(const Icon& icon);
  void SetSizeHints();
  void SetUserTime(unsigned long time);
  void ReadFrameExtents();
  void MeasureFrame();
  TPoint ClientOnRoot() const;
  // Asks the window manager to put the outer corner there.
  void RequestPosition(TPoint outer);
  // The window manager has mapped the window: where it was told to go, if it went elsewhere.
  void Placed();
  // The client area's top-left is now there on the screen.
  void ClientAt(TPoint onRoot);
  void Key(const XEvent& event);
  // The keys held down now, which may have been pressed for another window.
  void NoteKeysAlreadyDown();
  // Whether the server has it unmapped (or has it no more).
  bool Unmapped() const;
  // The window manager's WM_STATE of it (1 normal, 3 iconic, 0 withdrawn); none while no window
  // manager has it.
  std::optional<long> WindowManagerState() const;
  // Another client unmapped it: lost, unless the window manager keeps it (minimised).
  void UnmappedByOther();
  // Another client destroyed the window, or unmapped it for good: closed, as by its close box.
  void Lost();

  XConnection& x_;
  WindowEventSink& sink_;
  int width_;  // of the client area, in layout pixels
  int height_;
  TPoint outer_;   // the outer top-left corner, where we put it or were told it is, from the
                   // primary monitor's corner
  TPoint wanted_;  // where we last put it
  unsigned long window_;
  unsigned long parent_;          // the root, or the window manager's frame
  std::optional<TPoint> client_;  // the client area's top-left on the root, once known
  TPoint extents_;                // the frame's left and top sides
  // The window manager does not say how wide its frames are (_NET_FRAME_EXTENTS), so the frame is
  // measured, and the window manager is taken to place the client where it is asked (i3 does).
  bool measureFrame_ = false;
  bool placing_ = false;  // mapped, and not yet seen where the window manager put it
  bool mapped_ = false;
  bool shown_ = false;  // mapped by the server since we asked: an unmap now is another client's
  bool lost_ = false;
  std::set<int> keysDown_;  // keys whose press went to the form: only their release does
  // Keys held when the focus came (a held Return repeats its presses): not ours until released.
  std::set<unsigned int> keysHeldBefore_;
  WindowImage image_;
};

}  // namespace fw
