#pragma once

#include <optional>

#include "toolkit/Geometry.h"

namespace fw {

// What the placement reads from the display, each only when it needs it: most are a round trip
// to the server.
class PlacementFacts {
 public:
  virtual ~PlacementFacts() = default;
  // A place counted from the monitor's corner, as the form counts, on the root; and back.
  virtual TPoint OnRoot(TPoint p) const = 0;
  virtual TPoint FromRoot(TPoint p) const = 0;
  // Where the client area's top-left is on the root.
  virtual TPoint ClientOnRoot() const = 0;
  // The frame's left and top sides as the window manager declares them (_NET_FRAME_EXTENTS),
  // if it has.
  virtual std::optional<TPoint> DeclaredSides() const = 0;
  // The top-left, on the root, of the window manager's top-level window that holds ours, if one
  // does.
  virtual std::optional<TPoint> FrameWindowOnRoot() const = 0;
  // Whether the window manager declares its frames at all (lists _NET_FRAME_EXTENTS in
  // _NET_SUPPORTED).
  virtual bool ManagerDeclaresSides() const = 0;
};

// What a notice from the display calls for.
struct PlacementSteps {
  std::optional<TPoint> request{};  // a move to ask for: the window's place on the root
  std::optional<TPoint> moved{};    // the outer corner is now there, from the monitor's corner
  friend bool operator==(const PlacementSteps&, const PlacementSteps&) = default;
};

// Where a top-level window is and where to ask for it, through whatever the window manager does
// with it: its outer top-left corner (the visible frame's, or the client's when there is no
// frame) as the form counts it, against the client window's place on the root, which is what the
// server moves and reports.
class WindowPlacement {
 public:
  // A new window, its outer corner there and its client at that place on the root.
  WindowPlacement(TPoint outer, TPoint clientOnRoot);

  // The outer corner, where we put it or were told it is.
  TPoint Outer() const { return outer_; }

  // We put the outer corner there: where to move the window.
  TPoint MoveTo(TPoint outer, const PlacementFacts& facts);
  // Where to move the window to have it where we last put it, once more: the display's scale
  // has changed, say.
  TPoint RequestWanted(const PlacementFacts& facts) const { return Request(wanted_, facts); }
  // We map the window, or withdraw it.
  void Mapping();
  void Withdrawn();

  // The server's notices. A ConfigureNotify: sent by the window manager, or by the server (which
  // gives the place in the parent).
  PlacementSteps Configured(bool fromManager, TPoint at, const PlacementFacts& facts);
  PlacementSteps Mapped(const PlacementFacts& facts);
  // Into a frame window, or back onto the root at that place.
  PlacementSteps Reparented(bool framed, TPoint at, const PlacementFacts& facts);
  PlacementSteps SidesChanged(const PlacementFacts& facts);

 private:
  TPoint Request(TPoint outer, const PlacementFacts& facts) const;
  void ReadSides(const PlacementFacts& facts);
  std::optional<TPoint> ClientNowAt(TPoint onRoot, const PlacementFacts& facts);

  TPoint outer_;
  TPoint wanted_;                 // where we last put it
  bool framed_ = false;           // in a window manager's frame window, not on the root
  std::optional<TPoint> client_;  // the client area's top-left on the root, once known
  TPoint sides_;                  // the frame's left and top sides, on the root
  // The window manager does not say how wide its frames are, so the frame is measured, and the
  // window manager is taken to place the client where it is asked (i3 does).
  bool measureFrame_ = false;
  bool placing_ = false;  // mapped, and not yet seen where the window manager put it
};

}  // namespace fw
