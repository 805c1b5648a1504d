// The least an SDL window costs, on the path the program takes: SDL's video subsystem alone, one
// borderless software-surface window the warning window's size at its place, filled white and
// put on the screen on every exposure. Where the program's design starts from.
#include <SDL.h>

#include <cstdio>

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "fw_sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("fw_sdl_floor", 300, 169, 481, 372, SDL_WINDOW_BORDERLESS);
  if (!window) {
    std::fprintf(stderr, "fw_sdl_floor: %s\n", SDL_GetError());
    return 1;
  }
  auto paint = [window] {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
  };
  paint();
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) paint();
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
