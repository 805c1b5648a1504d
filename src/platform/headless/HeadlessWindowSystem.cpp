/*
 * Simulates a window system in memory: windows draw into pixel vectors, and WaitForEvents moves a
 * virtual clock instead of sleeping. Scripted actions run from WaitForEvents and can Post events,
 * which DispatchEvents then hands to each window's sink. Windows report mapping, raising and
 * destruction to the system, which keeps the stacking order and map history by plain pointer.
 */
#include "platform/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <stdexcept>

namespace fw {

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, const WindowParams& params,
                               WindowEventSink& sink)
    : system_(system),
      params_(params),
      sink_(sink),
      pixels_(static_cast<size_t>(DeviceWidth()) * DeviceHeight()) {}

HeadlessWindow::~HeadlessWindow() { system_.Destroyed(*this); }

void HeadlessWindow::SetPosition(int left, int top) {
  params_.left = left;
  params_.top = top;
}

void HeadlessWindow::SetClientSize(int width, int height) {
  params_.clientWidth = width;
  params_.clientHeight = height;
  // The pixels are sized for the device, not the layout, and go back to zero, so earlier drawing
  // is lost.
  pixels_.assign(static_cast<size_t>(DeviceWidth()) * DeviceHeight(), 0);
}

int HeadlessWindow::DeviceWidth() const { return system_.scale_.ToDevice(params_.clientWidth); }

int HeadlessWindow::DeviceHeight() const { return system_.scale_.ToDevice(params_.clientHeight); }

void HeadlessWindow::SetVisible(bool visible) {
  if (visible == mapped_) return;
  mapped_ = visible;
  system_.Mapped(*this, visible);
}

void HeadlessWindow::BringToFront() { system_.Raise(*this); }

Canvas HeadlessWindow::Surface() {
  return Canvas(pixels_.data(), DeviceWidth(), DeviceHeight(), DeviceWidth(), system_.scale_);
}

void HeadlessWindow::Present(const std::vector<TRect>& rects) {
  ++presents_;
  lastPresented_ = rects;
}

// The surface is the screen here.
void HeadlessWindow::Fill(const TRect& rect, Pixel pixel) { Surface().FillRect(rect, pixel); }

std::unique_ptr<WindowPeer> HeadlessWindowSystem::CreateWindow(const WindowParams& params,
                                                               WindowEventSink& sink) {
  return std::make_unique<HeadlessWindow>(*this, params, sink);
}

void HeadlessWindowSystem::WaitForEvents(std::optional<Instant> deadline) {
  if (!pending_.empty()) return;
  std::optional<Instant> next = deadline;
  // On a tie the script wins. With the clock at 100 ms, a deadline at 150 and an action at 120,
  // the clock goes to 120 and the action runs; the deadline is left to a later wait.
  bool scripted = !script_.empty() && (!next || script_.begin()->first <= *next);
  if (scripted) next = script_.begin()->first;
  if (!next) throw std::logic_error("nothing would ever happen: no timer, no scripted input");
  // A deadline already past does not turn the clock back.
  clock_.Set(std::max(clock_.Now(), *next));
  if (scripted) {
    auto action = std::move(script_.begin()->second);
    // Taken out before it runs, because the action may call At and change the script.
    script_.erase(script_.begin());
    action();
  }
}

void HeadlessWindowSystem::DispatchEvents() {
  // Events posted by a handler land in the emptied list and wait for the next dispatch.
  auto events = std::move(pending_);
  pending_.clear();
  for (auto& [window, event] : events) window->Sink().OnWindowEvent(event);
}

void HeadlessWindowSystem::At(Instant when, std::function<void()> action) {
  script_.emplace(when, std::move(action));
}

void HeadlessWindowSystem::Post(HeadlessWindow& window, WindowEvent event) {
  pending_.emplace_back(&window, event);
}

void HeadlessWindowSystem::Mapped(HeadlessWindow& window, bool mapped) {
  history_.emplace_back(&window, mapped);
  std::erase(stacking_, &window);
  if (mapped)
    stacking_.insert(stacking_.begin(), &window);
  else
    std::erase_if(pending_, [&](const auto& p) { return p.first == &window; });
}

void HeadlessWindowSystem::Raise(HeadlessWindow& window) {
  // A hidden window is not in the stacking, and raising it must not put it there.
  if (std::find(stacking_.begin(), stacking_.end(), &window) == stacking_.end()) return;
  std::erase(stacking_, &window);
  stacking_.insert(stacking_.begin(), &window);
}

void HeadlessWindowSystem::Destroyed(HeadlessWindow& window) {
  std::erase(stacking_, &window);
  std::erase_if(pending_, [&](const auto& p) { return p.first == &window; });
  std::erase_if(history_, [&](const auto& p) { return p.first == &window; });
}

}  // namespace fw
