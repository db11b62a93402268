// The window's renderer and everything drawn through it: the choice of
// renderer, the textures that live with the window.
#pragma once

#include <SDL.h>

#include <bitset>

#include "platform/platform.h"
#include "platform/sdl/sdl_handles.h"

namespace pinorama::platform {

// Accelerated where the machine has a graphics processor, else software;
// $SDL_RENDER_DRIVER decides when it is set.
RendererPtr MakeRenderer(SDL_Window* window);

// A texture to draw into, copied without blending.
TexturePtr NewTargetTexture(SDL_Renderer* renderer, int width, int height);

inline SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.left, r.top, r.Width(), r.Height()}; }

// Everything that lives and dies with the window.  Textures are declared
// after the renderer so that they go first.
struct WindowResources {
  WindowPtr window;
  RendererPtr renderer;
  TexturePtr target;  // the window's pixels, kept between presents
  int width = 0, height = 0;
  TexturePtr scratch;  // pixel copies within the window
  TexturePtr image;    // the magnifier's snapshot
  TexturePtr caret;    // the pixels under the caret, inverted
  int caretW = 0, caretH = 0;
  TexturePtr stockAtlas, consoleAtlas;
  std::bitset<256> stockInk, consoleInk;
};

}  // namespace pinorama::platform
