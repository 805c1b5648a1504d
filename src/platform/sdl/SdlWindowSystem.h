#pragma once

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/Clock.h"
#include "platform/WindowSystem.h"

typedef struct _XDisplay Display;

namespace fw {

class SdlWindow;

// Real windows on the X display, through SDL's software window surface.
class SdlWindowSystem final : public WindowSystem {
 public:
  // Settings of the whole process that SDL reads as it starts. Call it first, before any other
  // thread starts: it sets the locale and the environment.
  static void PrepareProcess();
  // Throws std::runtime_error when there is no display to open.
  explicit SdlWindowSystem(const Clock& clock);
  ~SdlWindowSystem() override;

  std::unique_ptr<WindowPeer> CreateWindow(const WindowParams& params,
                                           WindowEventSink& sink) override;
  void WaitForEvents(std::optional<Instant> deadline) override;
  void DispatchEvents() override;
  TRect Screen() const override;

 private:
  friend class SdlWindow;
  void Register(Uint32 id, SdlWindow* window);
  void Unregister(Uint32 id);
  void Deliver(const SDL_Event& event);

  const Clock& clock_;
  std::map<Uint32, SdlWindow*> windows_;
  Display* display_ = nullptr;  // known once the first window exists
};

}  // namespace fw
