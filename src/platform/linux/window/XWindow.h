#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/linux/window/WindowImage.h"
#include "platform/linux/window/WindowPlacement.h"
#include "platform/linux/window/XPlacementFacts.h"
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
  bool OnScreen() const override { return exposed_; }

  // The display's scale has changed: the window takes its size and place at the new one.
  void ScaleChanged();
  // An event the display delivered for this window.
  void Handle(const XEvent& event);

 private:
  void SetFrameHints(TBorderStyle border);
  void SetIcon(const Icon& icon);
  void SetSizeHints();
  void SetUserTime(unsigned long time);
  // Moves the window and tells the form where it went, as a notice calls for.
  void Follow(const PlacementSteps& steps);
  // A key pressed or released in the window, to the form: not the repeats of a held key, nor
  // the release of a press that went elsewhere.
  void DeliverKey(const XEvent& event);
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
  WindowPlacement placement_;
  unsigned long window_;
  XPlacementFacts facts_;
  bool mapped_ = false;
  bool shown_ = false;    // mapped by the server since we asked: an unmap now is another client's
  bool exposed_ = false;  // exposed since mapped: what is put now is seen
  bool lost_ = false;
  // The image holds the whole window as last drawn: put whole since its size was set, and no part
  // of the window filled by the server since.
  bool imageHoldsWindow_ = false;
  std::set<int> keysDown_;  // keys whose press went to the form: only their release does
  // Keys held when the focus came (a held Return repeats its presses): not ours until released.
  std::set<unsigned int> keysHeldBefore_;
  WindowImage image_;
};

}  // namespace fw
