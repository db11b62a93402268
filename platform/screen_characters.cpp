/*
 * Maps each Windows-1252 byte to the character a text screen shows, turning control bytes into
 * spaces and unshowable ones into '?'.
 */
#include "platform/screen_characters.h"

#include "platform/windows1252.h"

namespace pinorama::platform {

char32_t ScreenCharacter(uint8_t byte) {
  const char32_t c = Windows1252ToUnicode(byte);
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return U' ';
  return c;
}

std::array<char32_t, 256> ShownCharacters(const std::function<bool(char32_t)>& canShow) {
  std::array<char32_t, 256> shown{};
  for (int b = 0; b < 256; ++b) {
    const char32_t c = ScreenCharacter(static_cast<uint8_t>(b));
    // Below 0x80 goes out without asking canShow.
    shown[static_cast<size_t>(b)] = c < 0x80 || canShow(c) ? c : U'?';
  }
  return shown;
}

}  // namespace pinorama::platform
