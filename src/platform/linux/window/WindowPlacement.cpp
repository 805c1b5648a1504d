#include "platform/linux/window/WindowPlacement.h"

namespace fw {

WindowPlacement::WindowPlacement(TPoint monitor, TPoint outer)
    : monitor_(monitor), outer_(outer), wanted_(outer), client_(OnRoot(outer)) {}

TPoint WindowPlacement::MoveTo(TPoint outer) {
  outer_ = wanted_ = outer;
  return Request(outer);
}

// A window manager that does not declare its frames puts the client where it is asked.
TPoint WindowPlacement::Request(TPoint outer) const {
  const TPoint at = OnRoot(outer);
  if (measureFrame_ && framed_) return {at.x + sides_.x, at.y + sides_.y};
  return at;
}

void WindowPlacement::Mapping() { placing_ = true; }

void WindowPlacement::Withdrawn() { placing_ = false; }

PlacementSteps WindowPlacement::Configured(bool fromManager, TPoint at, const FrameFacts& facts) {
  if (measureFrame_) ReadSides(facts);
  // In a frame, the server's notice gives the place in the frame, not on the screen.
  return {.moved = ClientNowAt(fromManager || !framed_ ? at : facts.ClientOnRoot())};
}

// Some window managers place a new window elsewhere than its hints say, though they follow a
// move asked for once it is mapped: i3 puts a borderless window where its frame would have been,
// and centres one at 0,0 as unplaced. The move is asked for once, so none is fought over.
PlacementSteps WindowPlacement::Mapped(const FrameFacts& facts) {
  if (!placing_) return {};
  placing_ = false;
  ReadSides(facts);
  PlacementSteps steps{.moved = ClientNowAt(facts.ClientOnRoot())};
  if (outer_ != wanted_) steps.request = Request(wanted_);
  return steps;
}

PlacementSteps WindowPlacement::Reparented(bool framed, TPoint at, const FrameFacts& facts) {
  framed_ = framed;
  if (!framed) return {.moved = ClientNowAt(at)};
  measureFrame_ = !facts.ManagerDeclaresSides();
  // Where the client is in its frame shows in the next notice of a move.
  client_.reset();
  return {};
}

PlacementSteps WindowPlacement::SidesChanged(const FrameFacts& facts) {
  ReadSides(facts);
  if (!client_) return {};
  return {.moved = ClientNowAt(*client_)};
}

void WindowPlacement::ReadSides(const FrameFacts& facts) {
  sides_ = {0, 0};
  if (!framed_) return;
  if (!measureFrame_) {
    sides_ = facts.DeclaredSides().value_or(TPoint{0, 0});
    return;
  }
  const std::optional<TPoint> frame = facts.FrameWindowOnRoot();
  if (!frame) return;
  const TPoint client = facts.ClientOnRoot();
  sides_ = {client.x - frame->x, client.y - frame->y};
}

std::optional<TPoint> WindowPlacement::ClientNowAt(TPoint onRoot) {
  client_ = onRoot;
  const TPoint corner = framed_ ? TPoint{onRoot.x - sides_.x, onRoot.y - sides_.y} : onRoot;
  const TPoint outer{corner.x - monitor_.x, corner.y - monitor_.y};
  if (outer == outer_) return std::nullopt;
  outer_ = outer;
  return outer_;
}

}  // namespace fw
