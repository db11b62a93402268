// Text as a terminal sends it, in its character set: UTF-8, or the
// locale's where that is another (a Latin-1 terminal's).  A byte that
// starts no character of the set (a lone 0xE9, what a Latin-1 terminal
// sends for é; a sequence cut short or malformed) stands for itself in
// Windows-1252, the console's set, where 0xE9 is é too; decoding goes on
// with the next byte, so that a byte below 0x80, such as the Enter after
// it, is never taken into a broken sequence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pinorama::platform {

enum class TextEncoding : unsigned char { Utf8, Locale };

// The encoding of the locale's character type (LC_CTYPE).
TextEncoding LocaleTextEncoding();

struct TextCharacter {
  size_t length = 0;  // bytes taken; 0: the start of a sequence cut at the end
  char32_t codePoint = 0;
};

// The character at the start of `bytes`, which are not empty.
TextCharacter DecodeTextCharacter(std::string_view bytes, TextEncoding encoding);

// Characters from bytes that come a few at a time.
class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding encoding = TextEncoding::Utf8) : encoding_(encoding) {}
  // The characters `bytes` complete; a sequence cut at the end waits.
  std::vector<char32_t> Feed(std::string_view bytes);
  // The waiting bytes when no more of them comes, each as Windows-1252.
  std::vector<char32_t> Flush();
  bool Waiting() const { return !pending_.empty(); }

 private:
  TextEncoding encoding_;
  std::string pending_;
};

}  // namespace pinorama::platform
