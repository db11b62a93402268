/*
 * Maps an RGB colour to the number of the nearest window colour, measured by squared distance over
 * the three channels.
 */
#include "platform/console_colours.h"

#include <limits>

namespace pinorama::platform {

const std::array<Rgb, 16> kWindowColours{{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {142, 0, 142},   {68, 34, 34},    {192, 192, 192},
    {128, 128, 128}, {128, 128, 255}, {128, 255, 128}, {128, 255, 255},
    {255, 128, 128}, {255, 128, 255}, {255, 255, 0},   {255, 255, 255},
}};

uint8_t ConsoleColourOf(Rgb colour) {
  uint8_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (uint8_t i = 0; i < kWindowColours.size(); ++i) {
    const Rgb& c = kWindowColours[i];
    const int dr = c.r - colour.r, dg = c.g - colour.g, db = c.b - colour.b;
    const int distance = dr * dr + dg * dg + db * db;
    // Strict less-than keeps the lower number on a tie; an exact window colour has distance 0 and
    // wins.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace pinorama::platform
