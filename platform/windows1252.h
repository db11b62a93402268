// Windows-1252, the console's single-byte character set, against Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinorama::platform {

// The code point of a byte.  The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the
// same number, as Windows converts them.
char32_t Windows1252ToUnicode(uint8_t byte);

// The byte of a code point, nullopt when Windows-1252 has none.
std::optional<uint8_t> UnicodeToWindows1252(char32_t codePoint);

// The code points of UTF-8 text.  A malformed sequence (stray continuation
// byte, truncated, overlong, surrogate, beyond U+10FFFF) gives one U+FFFD
// and decoding goes on with the next byte.
std::vector<char32_t> DecodeUtf8(std::string_view text);

std::string EncodeUtf8(char32_t codePoint);

std::string Windows1252ToUtf8(std::string_view bytes);

// Characters with no Windows-1252 byte become `replacement`, or are left
// out when it is 0.
std::string Utf8ToWindows1252(std::string_view text, char replacement = '?');

}  // namespace pinorama::platform
