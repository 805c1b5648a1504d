/*
 * Runs the program's windows over one X connection, made with this object and lent to each window
 * it creates. DispatchEvents empties Xlib's queue, handing each event to the window whose id it
 * names. The scale lives in the connection, so all its windows share it.
 */
#include "platform/linux/window/XWindowSystem.h"

#include <X11/Xlib.h>

#include "platform/linux/window/XConnection.h"
#include "platform/linux/window/XWindow.h"

namespace fw {

XWindowSystem::XWindowSystem(const Clock& clock, const std::string& programName)
    : clock_(clock), connection_(std::make_unique<XConnection>(programName)) {}

XWindowSystem::~XWindowSystem() = default;

std::unique_ptr<WindowPeer> XWindowSystem::CreateWindow(const WindowParams& params,
                                                        WindowEventSink& sink) {
  return std::make_unique<XWindow>(*connection_, params, sink);
}

void XWindowSystem::WaitForEvents(std::optional<Instant> deadline) {
  std::optional<Duration> timeout;
  // Without a deadline the timeout stays empty; one already past gives a negative timeout.
  if (deadline) timeout = *deadline - clock_.Now();
  connection_->Wait(timeout);
}

void XWindowSystem::DispatchEvents() {
  ::Display* display = connection_->Display();
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      continue;
    }
    // A window may be gone while its last events still wait.
    if (XWindow* window = connection_->Find(event.xany.window)) window->Handle(event);
  }
  connection_->Errors().Raise();
}

TRect XWindowSystem::Screen() const {
  // Our coordinates start at the primary monitor's corner.
  const TRect& primary = connection_->Primary();
  return connection_->Scale().Covering({0, 0, primary.Width(), primary.Height()});
}

void XWindowSystem::KeepOnScreen(const TRect& area) {
  // Gathers the areas asked for so far, so a later small one does not drop an earlier large one
  // from the fit.
  kept_ = kept_.Union(area);
  const TRect& primary = connection_->Primary();
  const PixelScale scale =
      FittingScale(connection_->Dpi(), kept_, {primary.Width(), primary.Height()});
  if (scale == connection_->Scale()) return;
  // ScaleChanged carries no scale, so the connection must hold the new one first.
  connection_->SetScale(scale);
  for (const auto& [id, window] : connection_->Windows()) window->ScaleChanged();
}

}  // namespace fw
