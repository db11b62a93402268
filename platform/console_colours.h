// The console's 16 colours as a backend that shows colour numbers rather
// than pixels (a terminal, the browser's page) finds them again.  The
// console hands colours over as RGB; they are the window's 16 (after
// TABCORES), so each is found again by its number.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace pinorama::platform {

// The window's 16 colours in the console's numbering (0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8..15 the
// light ones).
extern const std::array<Rgb, 16> kWindowColours;

// The console colour number of an RGB colour: the window colour it is, or
// else the nearest one.
uint8_t ConsoleColourOf(Rgb colour);

}  // namespace pinorama::platform
