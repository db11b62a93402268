// SDL and SDL_ttf set up for the platform's lifetime, refusing a session
// with no window system to show the game on.
#pragma once

#include <string>

namespace pinorama::platform {

// SDL_Init and TTF_Init for the platform's lifetime.
class SdlLibraries {
 public:
  SdlLibraries() = default;
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;
  ~SdlLibraries();
  bool Init(std::string& error);

 private:
  bool sdl_ = false;
  bool ttf_ = false;
};

}  // namespace pinorama::platform
