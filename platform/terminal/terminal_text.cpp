/*
 * Decodes the bytes a terminal sends into code points, one character at a time: strict UTF-8 by
 * hand when the locale's codeset is "UTF-8", mbrtowc otherwise. Both decoders give length 0 for a
 * sequence cut at the end, and fall back to the first byte alone, read as Windows-1252, when the
 * bytes cannot start a character. TextDecoder keeps a cut tail between Feed calls, and Flush
 * forces it out.
 */
#include "platform/terminal/terminal_text.h"

#include <langinfo.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

TextCharacter ByteAlone(std::string_view bytes) {
  // Only the first byte is taken; the bytes after it are decoded afresh.
  return {1, Windows1252ToUnicode(static_cast<uint8_t>(bytes[0]))};
}

// The lead byte's sequence length and the range its second byte must be in
// (which rules out overlong forms, surrogates and code points past U+10FFFF).
struct Lead {
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;
};

Lead LeadOf(uint8_t byte) {
  // C0 and C1 are left out: they could only start overlong two-byte forms.
  if (byte >= 0xC2 && byte <= 0xDF) return {2};
  // E0 needs A0..BF (else overlong), ED needs 80..9F (else a surrogate), F0 needs 90..BF (else
  // overlong) and F4 needs 80..8F (else past U+10FFFF).
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

TextCharacter DecodeUtf8Character(std::string_view bytes) {
  const auto first = static_cast<uint8_t>(bytes[0]);
  if (first < 0x80) return {1, first};
  const Lead lead = LeadOf(first);
  if (lead.length == 0) return ByteAlone(bytes);
  // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For C3 A9, this gives
  // 0x03, then 0x03 << 6 | 0x29 = 0xE9.
  char32_t value = first & (0xFFu >> (lead.length + 1));
  for (size_t k = 1; k < lead.length; ++k) {
    // Reached only while every byte so far is valid, so the caller may wait for more.
    if (k == bytes.size()) return {};  // cut: the rest may come
    const auto next = static_cast<uint8_t>(bytes[k]);
    const uint8_t low = k == 1 ? lead.low : uint8_t{0x80};
    const uint8_t high = k == 1 ? lead.high : uint8_t{0xBF};
    // The bad byte is not swallowed: it starts the next character, so a following Enter still
    // arrives.
    if (next < low || next > high) return ByteAlone(bytes);
    value = (value << 6) | (next & 0x3Fu);
  }
  return {lead.length, value};
}

TextCharacter DecodeLocaleCharacter(std::string_view bytes) {
  std::mbstate_t state{};
  wchar_t c = 0;
  const size_t length = std::mbrtowc(&c, bytes.data(), bytes.size(), &state);
  if (length == static_cast<size_t>(-2)) return {};
  if (length == static_cast<size_t>(-1)) return ByteAlone(bytes);
  // A length of 0 means a null character; it counts as one byte so that callers advance.
  return {length == 0 ? 1 : length, static_cast<char32_t>(c)};
}

}  // namespace

TextEncoding LocaleTextEncoding() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? TextEncoding::Utf8
                                                         : TextEncoding::Locale;
}

TextCharacter DecodeTextCharacter(std::string_view bytes, TextEncoding encoding) {
  return encoding == TextEncoding::Utf8 ? DecodeUtf8Character(bytes) : DecodeLocaleCharacter(bytes);
}

std::vector<char32_t> TextDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::vector<char32_t> text;
  std::string_view rest(pending_);
  while (!rest.empty()) {
    const TextCharacter c = DecodeTextCharacter(rest, encoding_);
    if (c.length == 0) break;
    text.push_back(c.codePoint);
    rest.remove_prefix(c.length);
  }
  // Drops the decoded bytes, leaving only a cut tail in pending_.
  pending_.erase(0, pending_.size() - rest.size());
  return text;
}

std::vector<char32_t> TextDecoder::Flush() {
  std::vector<char32_t> text;
  std::string_view rest(pending_);
  while (!rest.empty()) {
    TextCharacter c = DecodeTextCharacter(rest, encoding_);
    // No more bytes will come: the cut tail's first byte stands alone and the rest is tried again.
    // E3 81 gives 0xE3 as ã, then 0x81 by itself.
    if (c.length == 0) c = ByteAlone(rest);
    text.push_back(c.codePoint);
    rest.remove_prefix(c.length);
  }
  pending_.clear();
  return text;
}

}  // namespace pinorama::platform
