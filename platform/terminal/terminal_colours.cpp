#include "platform/terminal/terminal_colours.h"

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
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

uint8_t TerminalColourOf(uint8_t consoleColour) {
  // The console numbers blue as bit 0 and red as bit 2; terminals the other
  // way round.
  const int c = consoleColour & 15;
  return static_cast<uint8_t>((c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2));
}

namespace {

// Grey levels of the console colours, to tell the lighter of two.
int Lightness(uint8_t consoleColour) {
  const Rgb& c = kWindowColours[consoleColour & 15];
  return 30 * c.r + 59 * c.g + 11 * c.b;
}

}  // namespace

CellStyle StyleFor(uint8_t consoleForeground, uint8_t consoleBackground, int colours) {
  const uint8_t fg = TerminalColourOf(consoleForeground);
  const uint8_t bg = TerminalColourOf(consoleBackground);
  CellStyle style;
  if (colours >= 16) {
    style.foreground = fg;
    style.background = bg;
  } else if (colours >= 8) {
    style.foreground = static_cast<short>(fg & 7);
    style.background = static_cast<short>(bg & 7);
    style.bold = (fg & 8) != 0;
  } else {
    style.reverse = Lightness(consoleBackground) > Lightness(consoleForeground);
  }
  return style;
}

}  // namespace pinorama::platform
