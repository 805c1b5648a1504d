#include "platform/linux/window/WindowPlacement.h"

namespace fw {

WindowPlacement::WindowPlacement(TPoint outer, TPoint clientOnRoot)
    : outer_(outer), wanted_(outer), client_(clientOnRoot) {}

TPoint WindowPlacement::MoveTo(TPoint outer, const PlacementFacts& facts) {
  outer_ = wanted_ = outer;
  return Request(outer, facts);
}

// A window manager that does not declare its frames puts the client where it is asked.
TPoint WindowPlacement::Request(TPoint outer, const PlacementFacts& facts) const {
  const TPoint at = facts.OnRoot(outer);
  if (measureFrame_ && framed_) return {at.x + sides_.x, at.y + sides_.y};
  return at;
}

void WindowPlacement::Mapping() { placing_ = true; }

void WindowPlacement::Withdrawn() { placing_ = false; }

PlacementSteps WindowPlacement::Configured(bool fromManager, TPoint at,
                                           const PlacementFacts& facts) {
  if (measureFrame_) ReadSides(facts);
  // In a frame, the server's notice gives the place in the frame, not on the screen.
  return {.moved = ClientNowAt(fromManager || !framed_ ? at : facts.ClientOnRoot(), facts)};
}

// Some window managers place a new window elsewhere than its hints say, though they follow a
// move asked for once it is mapped: i3 puts a borderless window where its frame would have been,
// and centres one at 0,0 as unplaced. The move is asked for once, so none is fought over.
PlacementSteps WindowPlacement::Mapped(const PlacementFacts& facts) {
  if (!placing_) return {};
  placing_ = false;
  ReadSides(facts);
  PlacementSteps steps{.moved = ClientNowAt(facts.ClientOnRoot(), facts)};
  if (outer_ != wanted_) steps.request = Request(wanted_, facts);
  return steps;
}

PlacementSteps WindowPlacement::Reparented(bool framed, TPoint at, const PlacementFacts& facts) {
  framed_ = framed;
  if (!framed) return {.moved = ClientNowAt(at, facts)};
  measureFrame_ = !facts.ManagerDeclaresSides();
  // Where the client is in its frame shows in the next notice of a move.
  client_.reset();
  return {};
}

PlacementSteps WindowPlacement::SidesChanged(const PlacementFacts& facts) {
  ReadSides(facts);
  if (!client_) return {};
  return {.moved = ClientNowAt(*client_, facts)};
}

void WindowPlacement::ReadSides(const PlacementFacts& facts) {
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

std::optional<TPoint> WindowPlacement::ClientNowAt(TPoint onRoot, const PlacementFacts& facts) {
  client_ = onRoot;
  const TPoint outer =
      facts.FromRoot(framed_ ? TPoint{onRoot.x - sides_.x, onRoot.y - sides_.y} : onRoot);
  if (outer == outer_) return std::nullopt;
  outer_ = outer;
  return outer_;
}

}  // namespace fw
