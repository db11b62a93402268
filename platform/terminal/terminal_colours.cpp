#include "platform/terminal/terminal_colours.h"

namespace pinorama::platform {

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
