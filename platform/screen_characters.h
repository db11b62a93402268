// What a text front end shows for each Windows-1252 byte of the screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace pinorama::platform {

// The character a screen byte stands for.  Control bytes (C0, DEL and the
// C1 range that Windows-1252 leaves undefined) would act on a terminal, or
// show as nothing in a page, instead of showing: they are shown as spaces.
char32_t ScreenCharacter(uint8_t byte);

// The 256 characters to send for the screen bytes, where `canShow` says
// whether the terminal's character set has a character; those it lacks
// are shown as '?'.
std::array<char32_t, 256> ShownCharacters(const std::function<bool(char32_t)>& canShow);

}  // namespace pinorama::platform
