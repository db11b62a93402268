/*
 * Creates the SDL platform: SDL and SDL_ttf are set up first, and a platform owning them is built
 * only on success; otherwise it returns nullptr, with the reason in error.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/posix/program_location.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace pinorama::platform {

SdlPlatform::SdlPlatform(std::unique_ptr<SdlLibraries> libraries)
    : libraries_(std::move(libraries)),
      audio_(*this, wake_, SpeechSearchFolders()) {}

std::unique_ptr<Platform> CreateSdlPlatform(std::string& error) {
  auto libraries = std::make_unique<SdlLibraries>();
  if (!libraries->Init(error)) return nullptr;
  return std::make_unique<SdlPlatform>(std::move(libraries));
}

}  // namespace pinorama::platform
