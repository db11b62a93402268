/*
 * Converts between Unicode, single Windows-1252 bytes and UTF-8. The cases cover the Portuguese
 * letters and the 0x80 to 0x9F range, where Windows-1252 differs from Latin-1; a round trip
 * through all 256 bytes; code points that have no byte; and the replacement of characters that
 * UTF-8 cannot give or Windows-1252 cannot hold.
 */
#include "platform/windows1252.h"

#include <gtest/gtest.h>

namespace pinorama::platform {
namespace {

TEST(Windows1252Test, PortugueseLettersAndTheHighControlRange) {
  struct Case {
    char32_t unicode;
    uint8_t byte;
  };
  // In 0x80 to 0x9F the bytes map to typographic characters such as € and “ rather than to the
  // control code points of the same number.
  for (const Case c : {Case{U'é', 233}, Case{U'ç', 231}, Case{U'ã', 227}, Case{U'õ', 245},
                       Case{U'Ç', 199}, Case{U'€', 0x80}, Case{U'‚', 0x82}, Case{U'…', 0x85},
                       Case{U'Š', 0x8A}, Case{U'“', 0x93}, Case{U'—', 0x97}, Case{U'™', 0x99},
                       Case{U'Ÿ', 0x9F}, Case{0xA0, 0xA0}, Case{U'ÿ', 0xFF}}) {
    EXPECT_EQ(UnicodeToWindows1252(c.unicode), c.byte) << static_cast<uint32_t>(c.unicode);
    EXPECT_EQ(Windows1252ToUnicode(c.byte), c.unicode) << int{c.byte};
  }
}

TEST(Windows1252Test, EveryByteGoesThereAndBack) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    EXPECT_EQ(UnicodeToWindows1252(Windows1252ToUnicode(byte)), byte) << b;
  }
  // 0x81 has no Windows-1252 character, so it maps to U+0081, which keeps the round trip above
  // whole.
  EXPECT_EQ(Windows1252ToUnicode(0x81), char32_t{0x81});
}

TEST(Windows1252Test, CharactersOutsideTheSetHaveNoByte) {
  // U+0080 is included because byte 0x80 already stands for €, so that code point has no byte.
  for (const char32_t c : {char32_t{0x0100}, char32_t{0x2028}, char32_t{0x65E5},
                           char32_t{0x1F600}, char32_t{0xFFFD}, char32_t{0x80}}) {
    EXPECT_EQ(UnicodeToWindows1252(c), std::nullopt) << static_cast<uint32_t>(c);
  }
}

TEST(Windows1252Test, Utf8BothWays) {
  const std::string title = "Programa terminado \xE9 \x80";  // é, €
  EXPECT_EQ(Windows1252ToUtf8(title), "Programa terminado \xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(title)), title);
  // A character Windows-1252 cannot hold becomes '?' by default; with 0 as the second argument it
  // is dropped instead.
  EXPECT_EQ(Utf8ToWindows1252("/home/jos\xC3\xA9/\xE6\x97\xA5"), "/home/jos\xE9/?");
  EXPECT_EQ(Utf8ToWindows1252("\xE6\x97\xA5x", 0), "x");
}

TEST(Windows1252Test, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string text;
    std::vector<char32_t> decoded;
  };
  const char32_t R = 0xFFFD;
  for (const Case& c : {
           // Each byte of an invalid sequence becomes its own U+FFFD, so an overlong, surrogate or
           // out-of-range sequence gives one replacement per byte, and decoding resumes at the
           // next byte.
           Case{"\xC3", {R}},                        // truncated
           Case{"\xE2\x82" "a", {R, R, U'a'}},       // truncated, then resumes
           Case{"\x80" "a", {R, U'a'}},              // stray continuation
           Case{"\xC0\xAF", {R, R}},                 // overlong '/'
           Case{"\xED\xA0\x80", {R, R, R}},          // surrogate
           Case{"\xF4\x90\x80\x80", {R, R, R, R}},   // beyond U+10FFFF
           Case{"\xF0\x9F\x98\x80", {0x1F600}},      // four bytes, valid
       }) {
    EXPECT_EQ(DecodeUtf8(c.text), c.decoded) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace pinorama::platform
