// The real platform on Linux: SDL2 window, SDL2_ttf glyphs from a face that
// fontconfig finds, SDL audio.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace pinorama::platform {

// Initialises SDL video (no window yet).  nullptr with a one-line reason in
// error when there is no display to open a window on.
std::unique_ptr<Platform> CreateSdlPlatform(std::string& error);

}  // namespace pinorama::platform
