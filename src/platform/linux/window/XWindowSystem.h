#pragma once

#include <memory>

#include "toolkit/Clock.h"
#include "toolkit/WindowSystem.h"

namespace fw {

class XConnection;

// Real windows on the X display, through Xlib.
class XWindowSystem final : public WindowSystem {
 public:
  // Throws std::runtime_error when there is no display to open, or it cannot show our pixels.
  // `programName` is the class of the program's windows.
  XWindowSystem(const Clock& clock, const std::string& programName);
  ~XWindowSystem() override;

  std::unique_ptr<WindowPeer> CreateWindow(const WindowParams& params,
                                           WindowEventSink& sink) override;
  void WaitForEvents(std::optional<Instant> deadline) override;
  void DispatchEvents() override;
  TRect Screen() const override;
  void KeepOnScreen(const TRect& area) override;

  XConnection& Connection() const { return *connection_; }

 private:
  const Clock& clock_;
  std::unique_ptr<XConnection> connection_;
  TRect kept_;  // what must fit the screen whole
};

}  // namespace fw
