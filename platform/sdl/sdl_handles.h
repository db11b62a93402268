// Owning handles for SDL and SDL_ttf objects.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace pinorama::platform {

// One deleter with an overload per handle kind, so each unique_ptr alias below picks the matching
// SDL or SDL_ttf release call by its pointer type.
struct SdlDeleter {
  void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
  void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
  void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using TtfFontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

}  // namespace pinorama::platform
