#include "platform/sdl/sdl_libraries.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/display_loss.h"

namespace pinorama::platform {

SdlLibraries::~SdlLibraries() {
  if (ttf_) TTF_Quit();
  if (sdl_) SDL_Quit();
}

bool SdlLibraries::Init(std::string& error) {
  // A close request is a msg::Close of the window; SDL_QUIT is left for
  // the interrupt signals.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Outside a Wayland session, trying Wayland first only makes its library
  // print complaints of its own on standard error.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((wayland == nullptr || *wayland == '\0') && (chosen == nullptr || *chosen == '\0')) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  // The window shows an image drawn on the CPU; putting it on screen
  // through OpenGL would only map the graphics drivers (tens of megabytes).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  IgnoreWakeUpsOfClosedWindows();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const char* display = std::getenv("DISPLAY");
    error = (display == nullptr || *display == '\0')
                ? std::string("no display: $DISPLAY is not set")
                : "no display: cannot open display \"" + std::string(display) + "\" (" +
                      SDL_GetError() + ")";
    return false;
  }
  sdl_ = true;
  WatchForLostDisplay();
  // With no window system SDL falls back to drawing off screen, where
  // nobody would see the game.  Off screen is for those who ask for it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver != nullptr && (asked == nullptr || *asked == '\0') &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = "no display: no window system to open a window on (is $DISPLAY set?)";
    return false;
  }
  if (TTF_Init() != 0) {
    error = std::string("no font renderer: ") + TTF_GetError();
    return false;
  }
  ttf_ = true;
  return true;
}

}  // namespace pinorama::platform
