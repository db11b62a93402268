// The window's pixels, kept in memory by the program and shown by copying
// them onto the window's own surface.  A text screen needs no graphics
// processor: drawing on the CPU keeps OpenGL and its drivers out of the
// process altogether.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "platform/sdl/sdl_handles.h"

namespace pinorama::platform {

inline SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.left, r.top, r.Width(), r.Height()}; }

// Row y of a 32-bit image.
inline uint32_t* PixelRow(SDL_Surface* image, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * image->pitch);
}
inline const uint32_t* PixelRow(const SDL_Surface* image, int y) {
  return PixelRow(const_cast<SDL_Surface*>(image), y);
}

// An opaque black ARGB8888 image, copied without blending.
SurfacePtr NewImage(int width, int height);

// Fills the area of an ARGB8888 image (clipped to it) with an opaque colour.
void FillImage(SDL_Surface* image, const SDL_Rect& area, Rgb colour);

// Copies the source area of an ARGB8888 image to (destX, destY) of the same
// image; the two may overlap.  What falls outside the image is left out.
void MovePixels(SDL_Surface* image, const SDL_Rect& source, int destX, int destY);

// Turns each pixel of the area (which must lie inside the image) into its
// complement; done twice, the image is as it was.
void InvertPixels(SDL_Surface* image, const SDL_Rect& area);

// Everything that lives and dies with the window.
struct WindowResources {
  WindowPtr window;
  SurfacePtr image;     // the window's pixels, kept between presents
  int width = 0, height = 0;
  SurfacePtr snapshot;  // the magnifier's copy of the image
  SurfacePtr stockAtlas, consoleAtlas;
  std::bitset<256> stockInk, consoleInk;
};

}  // namespace pinorama::platform
