// The game in a text terminal: the 80 x 25 screen as text through
// ncursesw, keys from what the terminal sends, the window's audio.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace pinorama::platform {

// Takes over the terminal on standard input and output.  nullptr with a
// one-line reason in error when they are not a terminal ncurses knows.
std::unique_ptr<Platform> CreateTerminalPlatform(std::string& error);

}  // namespace pinorama::platform
