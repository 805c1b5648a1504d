#pragma once

#include "platform/linux/window/WindowPlacement.h"

namespace fw {

class XConnection;

// What a window's placement needs of the X display, read from the server as it asks.
class XPlacementFacts final : public PlacementFacts {
 public:
  XPlacementFacts(XConnection& connection, unsigned long window)
      : x_(connection), window_(window) {}

  TPoint OnRoot(TPoint p) const override;
  TPoint FromRoot(TPoint p) const override;
  TPoint ClientOnRoot() const override;
  std::optional<TPoint> DeclaredSides() const override;
  std::optional<TPoint> FrameWindowOnRoot() const override;
  bool ManagerDeclaresSides() const override;

 private:
  XConnection& x_;
  unsigned long window_;
};

}  // namespace fw
