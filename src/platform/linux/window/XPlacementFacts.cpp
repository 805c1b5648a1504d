/*
 * Point conversions go through the connection's scale and primary monitor; the window's facts are
 * asked for anew on each call, with nothing cached here.
 */
#include "platform/linux/window/XPlacementFacts.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/linux/window/XConnection.h"

namespace fw {

TPoint XPlacementFacts::OnRoot(TPoint p) const { return x_.OnRoot(p); }

TPoint XPlacementFacts::FromRoot(TPoint p) const { return x_.FromRoot(p); }

TPoint XPlacementFacts::ClientOnRoot() const {
  int x = 0, y = 0;
  Window child = 0;
  // Translating the window's own origin gives the client corner on the root however deeply frames
  // nest it.
  XTranslateCoordinates(x_.Display(), window_, x_.Root(), 0, 0, &x, &y, &child);
  return {x, y};
}

std::optional<TPoint> XPlacementFacts::DeclaredSides() const {
  const std::vector<long> extents = x_.Property32(window_, x_.Atoms().netFrameExtents, XA_CARDINAL,
                                                  4);  // left, right, top, bottom
  if (extents.size() != 4) return std::nullopt;
  // Extents 4, 4, 24, 4 give {4, 24}: the client's offset from the frame's top-left corner.
  return TPoint{static_cast<int>(extents[0]), static_cast<int>(extents[2])};
}

std::optional<TPoint> XPlacementFacts::FrameWindowOnRoot() const {
  // The frame is the window manager's top-level window that holds ours.
  Window frame = window_, root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  while (XQueryTree(x_.Display(), frame, &root, &parent, &children, &n)) {
    if (children) XFree(children);
    // A child of the root is top-level, so the climb ends there.
    if (parent == root || parent == 0) break;
    frame = parent;
  }
  int fx = 0, fy = 0;
  unsigned int fw = 0, fh = 0, border = 0, depth = 0;
  // No climb means no frame around us. XGetGeometry answers relative to the parent, which for a
  // top-level frame is the root.
  if (frame == window_ ||
      !XGetGeometry(x_.Display(), frame, &root, &fx, &fy, &fw, &fh, &border, &depth))
    return std::nullopt;
  return TPoint{fx, fy};
}

bool XPlacementFacts::ManagerDeclaresSides() const {
  return x_.WindowManagerSupports(x_.Atoms().netFrameExtents);
}

}  // namespace fw
