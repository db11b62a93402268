// The browser build's reading of settings lines against the INI library the
// other builds read them with: the same values from the same texts.
#include <gtest/gtest.h>
#include <ini.h>

#include <string>
#include <vector>

#include "platform/web/ini_lines.h"

namespace pinorama::platform {
namespace {

using Values = std::vector<std::string>;

// Flattens each callback into "section|key|value", so both readers compare as plain ordered string
// lists. Returning 1 tells inih to keep going. The parse result is discarded, so only the values
// delivered count, not whether the library reports an error line.
Values FromLibrary(const std::string& text) {
  Values values;
  static_cast<void>(ini_parse_string(
      text.c_str(),
      [](void* user, const char* section, const char* key, const char* value) {
        static_cast<Values*>(user)->push_back(std::string(section) + "|" + key + "|" + value);
        return 1;
      },
      &values));
  return values;
}

// Builds the same "section|key|value" strings from ReadIniLines, so any difference in trimming,
// skipping or section tracking shows up as a vector mismatch.
Values FromOurs(const std::string& text) {
  Values values;
  ReadIniLines(text, [&](std::string_view section, std::string_view key, std::string_view value) {
    values.push_back(std::string(section) + "|" + std::string(key) + "|" + std::string(value));
  });
  return values;
}

// Each text exercises a rule where two readers could disagree: spaces around keys and values, keys
// before any section, CRLF line ends, comment markers at the start of a line and inline, ':' as a
// separator, lines without a separator, malformed section headers, quotes, indented continuation
// lines, a long section name, tabs, no final newline, and empty or blank-only input.
const std::vector<std::string> kTexts = {
    "[VIDEO]\nCORLETRA=14\nCORFUNDO = 1 \n",
    "KEY=before any section\n[A]\nx=1\n",
    "\xEF\xBB\xBF[VIDEO]\r\nFONTE=Courier\r\n",
    "[VIDEO]\n;CORLETRA=3\n#CORFUNDO=1\n  ; indented comment\n",
    "[VIDEO]\nFONTE=Courier ; the one with serifs\nA=;not a comment\nB= ;a comment\n",
    "[VIDEO]\nKEY: value\nK2 : v2 : more\nK3=a=b\n",
    "[VIDEO]\nno separator here\nK ;x=1\n=empty key\nK4=\n",
    "[ VIDEO ]\n[broken\nK=in the section before\n[X ;y]\nK=still\n[Z]]\nK=z\n",
    "[VIDEO]\nFONTE=\"Courier New\"\nKEY='quoted'\n",
    "[VIDEO]\nFONTE=Courier\n   CORLETRA=14\n\tTAB=continued\n",
    "[A]\nK=1\n\n   continued after a blank line\n",
    "[" + std::string(60, 'S') + "]\nK=long section\n",
    "[A]\nK\tWITH\tTABS\t=\tv\t\n",
    "[A]\nK=v\r\n\r\n[B]\r\nK=w",
    "",
    "\n\n\n",
};

TEST(IniLinesTest, ReadsWhatTheLibraryReads) {
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    // SCOPED_TRACE prints the offending text, because the loop continues through every text after
    // a mismatch.
    EXPECT_EQ(FromLibrary(text), FromOurs(text));
  }
}

}  // namespace
}  // namespace pinorama::platform
