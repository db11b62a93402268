/*
 * Reads back the SDL platform's window image and gives window, caret and idle-audio hooks through
 * a plain Platform reference. Each free function downcasts with dynamic_cast and, when the
 * platform is not SdlPlatform, returns nullptr, an empty vector or an empty Rect, or does nothing.
 */
#include "platform/sdl/sdl_inspect.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_platform_impl.h"

namespace pinorama::platform {

std::vector<Rgb> SdlPlatform::ReadImage(const Rect& area) {
  std::vector<Rgb> out;
  // An area crossing any image edge yields an empty result rather than a clipped one; for example,
  // right 641 on a 640-wide image.
  if (!res_ || area.Empty() || area.left < 0 || area.top < 0 || area.right > res_->width ||
      area.bottom > res_->height) {
    return out;
  }
  out.reserve(static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height()));
  const SDL_Surface* image = res_->image.get();
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* row = PixelRow(image, y);
    for (int x = area.left; x < area.right; ++x) {
      const uint32_t p = row[x];
      // Each pixel is a 32-bit word whose bits 16–23, 8–15 and 0–7 are taken as red, green and
      // blue.
      out.push_back(Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                        static_cast<uint8_t>(p)});
    }
  }
  return out;
}

SDL_Window* SdlWindowOf(Platform& platform) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&platform);
  return sdl != nullptr ? sdl->Window() : nullptr;
}

std::vector<Rgb> ReadWindowImage(Platform& platform, const Rect& area) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&platform);
  return sdl != nullptr ? sdl->ReadImage(area) : std::vector<Rgb>{};
}

void ReleaseIdleAudio(Platform& platform) {
  if (auto* sdl = dynamic_cast<SdlPlatform*>(&platform)) sdl->ReleaseIdleAudio();
}

Rect ShownCaret(Platform& platform) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&platform);
  return sdl != nullptr ? sdl->CaretOnScreen() : Rect{};
}

}  // namespace pinorama::platform
