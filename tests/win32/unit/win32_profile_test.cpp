// The settings as Windows' private-profile calls read them.
#include "platform/win32/win32_profile.h"

#include <gtest/gtest.h>

#include "platform/settings_profile.h"

namespace pinorama::platform {
namespace {

TEST(Win32ProfileTest, ReadsKeysTheWayTheSystemDoes) {
  const TextProfile profile(std::string(
      "[video]\r\n"
      "corfundo = 1\r\n"
      "FONTE=\"Courier New\"\r\n"
      "CORLETRA=14\r\n"
      "CORLETRA=15\r\n"
      "LENTO: S\r\n"
      "AMPLIF=3 ; comment\r\n"
      "[BRAILLE]\r\n"
      "MODO=2\r\n"));
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"VIDEO", "CORFUNDO", "1"},          // names in any case, blanks around '='
      {"VIDEO", "FONTE", "Courier New"},   // one pair of quotes removed
      {"VIDEO", "CORLETRA", "14"},         // the first of two keys
      {"BRAILLE", "MODO", "2"},
      {"VIDEO", "MODO", "default"},        // a key of another section
      {"VIDEO", "LENTO", "default"},       // "KEY: value" is no key
      {"VIDEO", "AMPLIF", "3 ; comment"},  // no comment after a value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(profile.ReadString(c.section, c.key, "default", 80), c.expected);
  }
  // Cut to the buffer, as the system does.
  EXPECT_EQ(profile.ReadString("VIDEO", "FONTE", "", 4), "Cou");
  EXPECT_EQ(profile.ReadString("VIDEO", "FONTE", "", 0), "");
}

TEST(Win32ProfileTest, NoFileGivesTheDefaults) {
  const TextProfile none(std::nullopt);
  EXPECT_EQ(none.ReadString("VIDEO", "FONTE", "Lucida Console", 80), "Lucida Console");
  EXPECT_EQ(none.ReadString("VIDEO", "FONTE", "Lucida Console", 5), "Luci");
  const Win32Profile missing("C:\\no-such-folder\\QUORVA.INI");
  EXPECT_EQ(missing.ReadString("VIDEO", "CORLETRA", "15", 80), "15");
}

}  // namespace
}  // namespace pinorama::platform
