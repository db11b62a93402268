#include "app/front_ends.h"

#include <cstring>

#ifdef PINORAMA_WITH_SDL
#include "platform/sdl/sdl_platform.h"
#endif
#ifdef PINORAMA_WITH_WIN32
#include "platform/win32/win32_platform.h"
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
#ifdef PINORAMA_WITH_WIN32
    FrontEnd{nullptr, "the game window", Always, platform::CreateWin32Platform},
#endif
};

}  // namespace

std::span<const FrontEnd> FrontEnds() { return kFrontEnds; }

bool IsFrontEndOption(std::span<const FrontEnd> frontEnds, const char* argument) {
  for (const FrontEnd& frontEnd : frontEnds) {
    if (frontEnd.option != nullptr && std::strcmp(argument, frontEnd.option) == 0) return true;
  }
  return false;
}

std::unique_ptr<platform::Platform> StartFrontEnd(std::span<const FrontEnd> frontEnds,
                                                  const char* option, std::ostream& errors) {
  std::string reasons;
  for (const FrontEnd& frontEnd : frontEnds) {
    const bool chosen = option != nullptr && frontEnd.option != nullptr &&
                        std::strcmp(option, frontEnd.option) == 0;
    if (option != nullptr ? !chosen : !frontEnd.canRunHere()) continue;
    std::string error;
    if (auto started = frontEnd.create(error)) return started;
    reasons += std::string("pinorama: cannot open ") + frontEnd.playsIn + ": " + error + '\n';
  }
  errors << reasons;
  return nullptr;
}

}  // namespace pinorama::app
