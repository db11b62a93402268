#include "platform/sdl/sdl_inspect.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_platform_impl.h"

namespace pinorama::platform {

std::vector<Rgb> SdlPlatform::ReadImage(const Rect& area) {
  std::vector<Rgb> out;
  if (!res_ || area.Empty() || area.left < 0 || area.top < 0 || area.right > res_->width ||
      area.bottom > res_->height) {
    return out;
  }
  std::vector<uint32_t> pixels(static_cast<size_t>(area.Width()) *
                               static_cast<size_t>(area.Height()));
  const SDL_Rect box = ToSdl(area);
  if (SDL_RenderReadPixels(res_->renderer.get(), &box, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           area.Width() * 4) != 0) {
    return out;
  }
  out.reserve(pixels.size());
  for (const uint32_t p : pixels) {
    out.push_back(Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                      static_cast<uint8_t>(p)});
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
