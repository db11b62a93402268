#include "platform/sdl/sdl_renderer.h"

#include <cstring>

namespace pinorama::platform {
namespace {

// OpenGL drawn by the CPU (Mesa's llvmpipe under Xvfb or in a virtual
// machine) draws this program's many small copies slower than SDL's own
// software renderer.
bool IsCpuOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
         std::strstr(name, "SWR") != nullptr;
}

}  // namespace

RendererPtr MakeRenderer(SDL_Window* window) {
  constexpr Uint32 kTarget = SDL_RENDERER_TARGETTEXTURE;
  // A driver named in $SDL_RENDER_DRIVER is taken as it is.
  if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked != nullptr && *asked != '\0') {
    if (RendererPtr renderer{SDL_CreateRenderer(window, -1, kTarget)}) return renderer;
  }
  RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | kTarget));
  if (renderer && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && IsCpuOpenGl(renderer.get())) {
    renderer.reset();
  }
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | kTarget));
  return renderer;
}

TexturePtr NewTargetTexture(SDL_Renderer* renderer, int width, int height) {
  TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height));
  if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  return texture;
}

}  // namespace pinorama::platform
