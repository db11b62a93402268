/*
 * Pixel operations on the window image, a 32-bit ARGB8888 surface in memory. NewImage makes it
 * opaque black with blending off, so it is copied as is. FillImage goes through SDL. MovePixels
 * and InvertPixels write rows directly through PixelRow. MovePixels clips both ends of a move to
 * the image; InvertPixels expects an area already inside it.
 */
#include "platform/sdl/window_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pinorama::platform {
SurfacePtr NewImage(int width, int height) {
  SurfacePtr image(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (image) {
    SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_NONE);
    FillImage(image.get(), SDL_Rect{0, 0, width, height}, Rgb{0, 0, 0});
  }
  return image;
}

void FillImage(SDL_Surface* image, const SDL_Rect& area, Rgb colour) {
  SDL_FillRect(image, &area, SDL_MapRGB(image->format, colour.r, colour.g, colour.b));
}

// The source is clipped first, and the destination is shifted by the same amount. For a 100-wide
// image, source x=-10 w=30 and destX 50 give from x=0 w=20 and wanted x=60. The destination clip
// then moves the source start by whatever it cut off.
void MovePixels(SDL_Surface* image, const SDL_Rect& source, int destX, int destY) {
  const SDL_Rect bounds{0, 0, image->w, image->h};
  SDL_Rect from;
  if (SDL_IntersectRect(&source, &bounds, &from) == SDL_FALSE) return;
  const SDL_Rect wanted{destX + (from.x - source.x), destY + (from.y - source.y), from.w, from.h};
  SDL_Rect to;
  if (SDL_IntersectRect(&wanted, &bounds, &to) == SDL_FALSE) return;
  from.x += to.x - wanted.x;
  from.y += to.y - wanted.y;
  const size_t bytes = static_cast<size_t>(to.w) * sizeof(uint32_t);
  // Rows are taken in the order that reads each before it is overwritten.
  const bool upwards = to.y <= from.y;
  for (int i = 0; i < to.h; ++i) {
    const int row = upwards ? i : to.h - 1 - i;
    std::memmove(PixelRow(image, to.y + row) + to.x, PixelRow(image, from.y + row) + from.x, bytes);
  }
}

void InvertPixels(SDL_Surface* image, const SDL_Rect& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint32_t* row = PixelRow(image, y);
    // XOR with 0x00FFFFFF flips the red, green and blue bytes and leaves alpha untouched.
    for (int x = area.x; x < area.x + area.w; ++x) row[x] ^= 0x00FFFFFFu;
  }
}

}  // namespace pinorama::platform
