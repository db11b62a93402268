#include "app/front_ends.h"

#ifdef PINORAMA_WITH_SDL
#include "platform/sdl/sdl_platform.h"
#endif

namespace pinorama::app {
namespace {

[[maybe_unused]] bool Always() { return true; }

// app/CMakeLists.txt builds the program only when at least one is enabled.
constexpr FrontEnd kFrontEnds[] = {
#ifdef PINORAMA_WITH_SDL
    // SDL itself finds out whether there is a display to open a window on.
    FrontEnd{nullptr, "the game window", Always, platform::CreateSdlPlatform},
#endif
};

}  // namespace

std::span<const FrontEnd> FrontEnds() { return kFrontEnds; }

}  // namespace pinorama::app
