/*
 * Converts between Windows-1252 bytes, Unicode code points and UTF-8. A byte maps straight to its
 * code point except 0x80..0x9F, which go through a 32-entry table; the reverse passes the Latin-1
 * ranges through and searches that table for the rest. The string converters chain these: each
 * byte is mapped and UTF-8 encoded, and UTF-8 text is decoded to code points before each is mapped
 * back to a byte.
 */
#include "platform/windows1252.h"

#include <array>

namespace pinorama::platform {
namespace {

// 0x80..0x9F; the rest of the byte range is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Pushed by DecodeUtf8 once for each byte that cannot start a valid sequence.
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

char32_t Windows1252ToUnicode(uint8_t byte) {
  // The table is indexed by the byte less 0x80, so 0x80 reads entry 0 and 0x9F entry 31.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80u];
  return byte;
}

std::optional<uint8_t> UnicodeToWindows1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<uint8_t>(codePoint);
  }
  // Code points 0x80..0x9F come here too, so the five undefined bytes, listed as their own C1 code
  // points, map back to themselves; the first match gives 0x80 plus its index.
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // The lead's high bits give the length and its remaining bits seed the value; minimum is the
    // smallest value that needs this length, so overlong forms fail. A lead matching no pattern (a
    // continuation byte or 0xF8..0xFF) keeps length 0 and is invalid.
    if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07u, minimum = 0x10000;
    }
    // A sequence running past the end is invalid before any of its bytes are read. Example: C3 A9
    // gives value 3, then (3 << 6) | 0x29 = 0xE9.
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        value = (value << 6) | (next & 0x3Fu);
      }
    }
    if (valid && (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
      valid = false;
    }
    if (valid) {
      out.push_back(value);
      i += length;
    } else {
      // Only the lead is consumed, so C0 80 yields two U+FFFD: one for the overlong value 0, then
      // one for the stray 0x80 read as a lead.
      out.push_back(kReplacement);
      ++i;
    }
  }
  return out;
}

std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example 0xE9 becomes C3 then A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) out += EncodeUtf8(Windows1252ToUnicode(static_cast<uint8_t>(b)));
  return out;
}

std::string Utf8ToWindows1252(std::string_view text, char replacement) {
  std::string out;
  for (const char32_t c : DecodeUtf8(text)) {
    if (const std::optional<uint8_t> byte = UnicodeToWindows1252(c)) {
      out += static_cast<char>(*byte);
    } else if (replacement != 0) {
      out += replacement;
    }
  }
  return out;
}

}  // namespace pinorama::platform
