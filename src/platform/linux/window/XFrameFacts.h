#pragma once

#include "platform/linux/window/WindowPlacement.h"

namespace fw {

class XConnection;

// The facts of a window's frame, read from the X server as the placement asks for them.
class XFrameFacts final : public FrameFacts {
 public:
  XFrameFacts(XConnection& connection, unsigned long window) : x_(connection), window_(window) {}

  TPoint ClientOnRoot() const override;
  std::optional<TPoint> DeclaredSides() const override;
  std::optional<TPoint> FrameWindowOnRoot() const override;
  bool ManagerDeclaresSides() const override;

 private:
  XConnection& x_;
  unsigned long window_;
};

}  // namespace fw
