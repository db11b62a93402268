/*
 * Builds, at compile time, the table of front ends this binary holds, and starts one of them. Each
 * enabled backend adds one row, and the row order is the order in which they are tried. main uses
 * IsFrontEndOption to check its argument before StartFrontEnd walks the same table. StartFrontEnd
 * returns the first platform that a row's create gives. It writes to errors only when every
 * attempt failed, and then writes one collected line per row.
 */
#include "app/front_ends.h"

#include <cstring>

#ifdef PINORAMA_WITH_SDL
#include "platform/sdl/sdl_platform.h"
#endif
#ifdef PINORAMA_WITH_WIN32
#include "platform/win32/win32_platform.h"
#endif
#ifdef PINORAMA_WITH_TERMINAL
#include <unistd.h>

#include "platform/terminal/terminal_platform.h"
#endif

namespace pinorama::app {
namespace {

// Serves rows that are always worth trying. It is maybe_unused because a build with the terminal
// alone has no such row.
[[maybe_unused]] bool Always() { return true; }
#ifdef PINORAMA_WITH_TERMINAL
// Started from a terminal (the Linux console, ssh): worth trying when
// there is no window.
bool StartedFromTerminal() { return isatty(STDIN_FILENO) != 0; }
#endif

// app/CMakeLists.txt builds the program only when at least one is enabled.
constexpr FrontEnd kFrontEnds[] = {
#ifdef PINORAMA_WITH_SDL
    // SDL itself finds out whether there is a display to open a window on.
    FrontEnd{nullptr, "the game window", Always, platform::CreateSdlPlatform},
#endif
#ifdef PINORAMA_WITH_WIN32
    FrontEnd{nullptr, "the game window", Always, platform::CreateWin32Platform},
#endif
#ifdef PINORAMA_WITH_TERMINAL
    FrontEnd{"--terminal", "the text terminal it was started from", StartedFromTerminal,
             platform::CreateTerminalPlatform},
#endif
};

}  // namespace

std::span<const FrontEnd> FrontEnds() { return kFrontEnds; }

const char* LeftOutOfThisBuild() {
#if defined(PINORAMA_WITH_SDL) || defined(PINORAMA_WITH_WIN32)
  return nullptr;
#else
  return "game window";
#endif
}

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
    // With a switch, only the named row is tried, and its canRunHere is not asked. For example,
    // "--terminal" skips the window rows, whose option is nullptr, and tries the terminal even
    // when stdin is not a tty. With no switch, each row whose canRunHere is false is skipped.
    if (option != nullptr ? !chosen : !frontEnd.canRunHere()) continue;
    std::string error;
    // A success returns here, so the reasons gathered from rows that failed before it are dropped
    // unseen.
    if (auto started = frontEnd.create(error)) return started;
    reasons += std::string("pinorama: cannot open ") + frontEnd.playsIn + ": " + error + '\n';
  }
  // Empty only when no row was tried. An example is a terminal-only build with no switch and stdin
  // not a tty: then every row is listed as "not here".
  if (reasons.empty()) {
    for (const FrontEnd& frontEnd : frontEnds) {
      reasons += std::string("pinorama: cannot open ") + frontEnd.playsIn + ": not here\n";
    }
  }
  errors << reasons;
  return nullptr;
}

}  // namespace pinorama::app
