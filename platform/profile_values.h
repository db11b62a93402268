// What every reading of a settings text shares, whatever reads its lines
// (the INI library on POSIX systems, the browser build's own reader): the
// text prepared line by line, the values kept by section and key in any
// case, first occurrence first, and read back as the private-profile
// calls give them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace pinorama::platform {

// Lines are cut to this many characters: a key and the 79 characters that
// can arrive of its value fit easily, and the INI library, built to read
// lines of at most 199, never hands the rest of a line back as a line of
// its own that could be taken for a key.
inline constexpr size_t kMaxProfileLineLength = 190;

// The text as the line readers are to see it: it ends at a NUL byte;
// leading blanks are dropped, so an indented key is a key and never the
// continuation of the key above it; lines are cut to kMaxProfileLineLength;
// every line ends in '\n'.
std::string NormaliseProfileLines(std::string_view text);

class ProfileValues {
 public:
  // A value of the text; an earlier one of the same section and key is kept.
  void Add(std::string_view section, std::string_view key, std::string_view value);
  // GetPrivateProfileString: one pair of matching quotes around the value is
  // removed; defaultText when the key is missing; cut to bufferSize - 1.
  std::string Read(std::string_view section, std::string_view key, std::string_view defaultText,
                   size_t bufferSize) const;

 private:
  std::map<std::string, std::string> values_;  // by upper-case "SECTION\nKEY"
};

}  // namespace pinorama::platform
