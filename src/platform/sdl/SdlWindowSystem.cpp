#include "platform/sdl/SdlWindowSystem.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/Keys.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/XDisplay.h"

namespace fw {

void SdlWindowSystem::PrepareProcess() {
  // The user's locale, for SDL's and Xlib's text conversions.
  std::setlocale(LC_ALL, "");
  // The windows read keys, never text: spare Xlib parsing the locale's Compose table (thousands
  // of lines) when SDL opens its input method. A Compose file the user names still counts.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  // SDL connects to the session bus as it starts (for input methods and the screensaver). Where
  // none runs, libdbus would launch one with dbus-launch: a daemon that outlives the show and
  // writes under ~/.dbus. With no bus to be found, name an address that reaches none instead.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  if (!(runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored)))
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

SdlWindowSystem::SdlWindowSystem(const Clock& clock) : clock_(clock) {
  // The software surface: the GL path costs a great deal on machines without a GPU and re-maps
  // the window.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that gives a window the focus is a click too, as on the desktop the program was
  // written for; SDL would drop it, and the first click on an unfocused reveal's OK do nothing.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no X display (") + SDL_GetError() + ")");
  EndOnDisplayLoss();
}

SdlWindowSystem::~SdlWindowSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

std::unique_ptr<WindowPeer> SdlWindowSystem::CreateWindow(const WindowParams& params,
                                                          WindowEventSink& sink) {
  auto window = std::make_unique<SdlWindow>(*this, params, sink);
  display_ = window->XDisplay();
  return window;
}

void SdlWindowSystem::Register(Uint32 id, SdlWindow* window) { windows_[id] = window; }

void SdlWindowSystem::Unregister(Uint32 id) { windows_.erase(id); }

TRect SdlWindowSystem::Screen() const {
  SDL_Rect r{0, 0, 1024, 768};
  SDL_GetDisplayBounds(0, &r);
  return TRect::FromSize(r.x, r.y, r.w, r.h);
}

void SdlWindowSystem::WaitForEvents(std::optional<Instant> deadline) {
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
  if (!display_) {
    // Nothing to watch but the clock.
    int ms = deadline ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                             std::max(*deadline - clock_.Now(), Duration::zero()))
                                             .count())
                      : -1;
    SDL_WaitEventTimeout(nullptr, ms);
    return;
  }
  std::optional<Duration> timeout;
  if (deadline) timeout = *deadline - clock_.Now();
  WaitForDisplay(display_, timeout);
}

void SdlWindowSystem::DispatchEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Deliver(event);
}

namespace {

int KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_SPACE:
      return kKeySpace;
    default:
      return 0;
  }
}

}  // namespace

void SdlWindowSystem::Deliver(const SDL_Event& e) {
  Uint32 id = 0;
  WindowEvent out{WindowEvent::Type::Expose, {}, 0};
  switch (e.type) {
    case SDL_WINDOWEVENT:
      id = e.window.windowID;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out.type = WindowEvent::Type::Close;
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN) {
        out.type = WindowEvent::Type::Expose;
      } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
        // The window manager placed the window, or the user dragged it.
        auto it = windows_.find(id);
        if (it == windows_.end()) return;
        out.type = WindowEvent::Type::Moved;
        out.point = it->second->OuterCorner(e.window.data1, e.window.data2);
      } else {
        return;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) return;
      id = e.button.windowID;
      out.type =
          e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::MouseDown : WindowEvent::Type::MouseUp;
      out.point = {e.button.x, e.button.y};
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      id = e.key.windowID;
      out.key = KeyOf(e.key.keysym.sym);
      if (!out.key || (e.type == SDL_KEYDOWN && e.key.repeat)) return;
      out.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
      break;
    default:
      return;
  }
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second->Sink().OnWindowEvent(out);
}

}  // namespace fw
