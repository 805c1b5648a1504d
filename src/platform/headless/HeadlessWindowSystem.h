#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/Clock.h"
#include "toolkit/WindowSystem.h"

namespace fw {

class HeadlessWindowSystem;

// A window that exists only in memory: what a screen would show, for tests and snapshots.
class HeadlessWindow final : public WindowPeer {
 public:
  HeadlessWindow(HeadlessWindowSystem& system, const WindowParams& params, WindowEventSink& sink);
  ~HeadlessWindow() override;

  void SetCaption(const std::string& caption) override { params_.caption = caption; }
  void SetPosition(int left, int top) override;
  void SetClientSize(int width, int height) override;
  void SetVisible(bool visible) override;
  void BringToFront() override;
  Canvas Surface() override;
  void Present(const std::vector<TRect>& rects) override;
  void Fill(const TRect& rect, Pixel pixel) override;
  bool OnScreen() const override { return mapped_ && onScreen_; }
  // As a window manager that maps a window late: until then what is presented is not seen.
  void SetOnScreen(bool onScreen) { onScreen_ = onScreen; }

  // In layout pixels, as the form asked for them.
  const WindowParams& Params() const { return params_; }
  // The client area in device pixels.
  int DeviceWidth() const;
  int DeviceHeight() const;
  bool Mapped() const { return mapped_; }
  int Presents() const { return presents_; }
  // The parts of the surface the last Present put on the screen.
  const std::vector<TRect>& LastPresented() const { return lastPresented_; }
  // What has been put on the screen so far, DeviceWidth() × DeviceHeight() device pixels.
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  WindowEventSink& Sink() { return sink_; }

 private:
  HeadlessWindowSystem& system_;
  WindowParams params_;
  WindowEventSink& sink_;
  bool mapped_ = false;
  bool onScreen_ = true;
  int presents_ = 0;
  std::vector<TRect> lastPresented_;
  std::vector<Pixel> pixels_;
};

// Windows in memory, time on a virtual clock, input from a script: waiting for events moves the
// clock to the next deadline or the next scripted input, whichever comes first.
class HeadlessWindowSystem final : public WindowSystem {
 public:
  // Windows are `dpi` device pixels to the inch.
  explicit HeadlessWindowSystem(VirtualClock& clock, int dpi = PixelScale::kLayoutDpi)
      : clock_(clock), scale_(dpi) {}

  std::unique_ptr<WindowPeer> CreateWindow(const WindowParams& params,
                                           WindowEventSink& sink) override;
  void WaitForEvents(std::optional<Instant> deadline) override;
  void DispatchEvents() override;
  TRect Screen() const override { return {0, 0, 1280, 1024}; }

  // Runs `action` when the clock reaches `when` (it may Post events or change anything).
  void At(Instant when, std::function<void()> action);
  void Post(HeadlessWindow& window, WindowEvent event);

  // Mapped windows, front first.
  std::vector<HeadlessWindow*> Stacking() const { return stacking_; }
  // Every map and unmap so far: (window, now mapped).
  const std::vector<std::pair<HeadlessWindow*, bool>>& MapHistory() const { return history_; }

 private:
  friend class HeadlessWindow;
  void Mapped(HeadlessWindow& window, bool mapped);
  void Raise(HeadlessWindow& window);
  void Destroyed(HeadlessWindow& window);

  VirtualClock& clock_;
  PixelScale scale_;
  std::multimap<Instant, std::function<void()>> script_;
  std::vector<std::pair<HeadlessWindow*, WindowEvent>> pending_;
  std::vector<HeadlessWindow*> stacking_;
  std::vector<std::pair<HeadlessWindow*, bool>> history_;
};

}  // namespace fw
