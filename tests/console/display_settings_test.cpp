/*
 * Checks how ReadDisplaySettings turns an optional settings text into DisplaySettings, and how
 * ReadSettingNumber reads one number from a value. Every table case starts from NoFileSettings,
 * applies its Change to state what the text should alter, and compares the whole result with
 * ExpectSame. So a case only names the fields it moves. Further tests cover a colour map passed in
 * that the list does not wholly overwrite, the flag that skips the font keys, and single-character
 * AMPLIF values.
 */
#include "console/display_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pinorama::console {
namespace {

using Change = std::function<void(DisplaySettings&)>;

// What the console gets when there is no settings file at all.
DisplaySettings NoFileSettings() {
  // Defaults when the text is absent. The colour map is whatever IdentityColourMap returns, the
  // same map ReadsEachCase passes in as the starting map.
  DisplaySettings s;
  s.ColourMap = IdentityColourMap();
  s.ColoursFlag = 1;
  s.ScrollByBlit = false;
  s.TextAttribute = 15;
  s.BrailleMode = 0;
  s.MagnifyFactor = 2;
  s.ConsoleFont = platform::FontRequest{"Lucida Console", 9, 22, 700};
  s.StartMaximized = true;
  return s;
}

// Compares field by field. The font's presence is asserted first because its members are read only
// when the expected settings have one, and dereferencing an empty optional would be undefined.
void ExpectSame(const DisplaySettings& actual, const DisplaySettings& expected) {
  EXPECT_EQ(actual.ColourMap, expected.ColourMap);
  EXPECT_EQ(actual.ColoursFlag, expected.ColoursFlag);
  EXPECT_EQ(actual.ScrollByBlit, expected.ScrollByBlit);
  EXPECT_EQ(actual.TextAttribute, expected.TextAttribute);
  EXPECT_EQ(actual.BrailleMode, expected.BrailleMode);
  EXPECT_EQ(actual.MagnifyFactor, expected.MagnifyFactor);
  EXPECT_EQ(actual.StartMaximized, expected.StartMaximized);
  ASSERT_EQ(actual.ConsoleFont.has_value(), expected.ConsoleFont.has_value());
  if (expected.ConsoleFont) {
    EXPECT_EQ(actual.ConsoleFont->face, expected.ConsoleFont->face);
    EXPECT_EQ(actual.ConsoleFont->width, expected.ConsoleFont->width);
    EXPECT_EQ(actual.ConsoleFont->height, expected.ConsoleFont->height);
    EXPECT_EQ(actual.ConsoleFont->weight, expected.ConsoleFont->weight);
  }
}

// Each helper returns a lambda that captures its arguments by value, so the table can hold it and
// later apply it to a fresh copy of the defaults.
Change Attribute(uint8_t attribute) {
  return [=](DisplaySettings& s) { s.TextAttribute = attribute; };
}

// Only the listed indices change. Every other entry keeps the value of the map handed to the
// reader.
Change Colours(std::vector<std::pair<size_t, uint8_t>> entries) {
  return [=](DisplaySettings& s) {
    for (const auto& [index, value] : entries) s.ColourMap[index] = value;
  };
}

// Dereferences ConsoleFont, so it suits only cases where the defaults' font is still present.
Change Face(std::string face) {
  return [=](DisplaySettings& s) { s.ConsoleFont->face = face; };
}

// The two fields go together: each case here that drops the font also leaves the window
// unmaximized.
Change NoFont() {
  return [](DisplaySettings& s) {
    s.ConsoleFont.reset();
    s.StartMaximized = false;
  };
}

// A nullopt ini stands for no file, which the table treats apart from an empty string. change is
// applied to the defaults to give the expected result.
struct Case {
  const char* name;
  std::optional<std::string> ini;
  Change change;  // from the settings with no file
};

// Worked attributes: background 1 and foreground 14 give 1*16+14 = 30. Background 17 keeps only
// its low nibble, 1, so with foreground 2 it gives 0x12. Foreground 20 is not masked, so 0*16+20 =
// 20 reaches the background bits. -2 wraps to 254 in 8 bits. With no CORFUNDO only the foreground
// counts. An empty CORLETRA gives 7, while unreadable text in both keys gives 0.
const Case kCases[] = {
    {"no file", std::nullopt, [](DisplaySettings&) {}},
    {"empty file", "", [](DisplaySettings&) {}},
    {"section without keys", "[VIDEO]\n[BRAILLE]\n", [](DisplaySettings&) {}},

    // Colours of the text.
    {"empty foreground, no background", "[VIDEO]\nCORLETRA=\n", Attribute(7)},
    {"yellow on blue", "[VIDEO]\nCORFUNDO=1\nCORLETRA=14\n", Attribute(30)},
    {"foreground 20 spills into the background", "[VIDEO]\nCORFUNDO=0\nCORLETRA=20\n", Attribute(20)},
    {"background kept to its nibble", "[VIDEO]\nCORFUNDO=17\nCORLETRA=2\n", Attribute(0x12)},
    {"hex with $", "[VIDEO]\nCORLETRA=$E\n", Attribute(14)},
    {"hex with 0X and x", "[VIDEO]\nCORFUNDO=x1\nCORLETRA=0X0e\n", Attribute(0x1E)},
    {"plus sign", "[VIDEO]\nCORLETRA=+14\n", Attribute(14)},
    {"minus sign applies to a whole number", "[VIDEO]\nCORLETRA=-2\n", Attribute(254)},
    {"minus sign dropped when the reading stops early", "[VIDEO]\nCORLETRA=-14x\n", Attribute(14)},
    {"not a number", "[VIDEO]\nCORFUNDO=azul\nCORLETRA=amarelo\n", Attribute(0)},

    // The colour table.
    {"table 15,14", "[VIDEO]\nTABCORES=15,14\n", Colours({{0, 15}, {1, 14}})},
    {"blank after a comma stops the list", "[VIDEO]\nTABCORES=1, 2,3\n", Colours({{0, 1}, {1, 2}})},
    {"bad item stored as 0 and stops the list", "[VIDEO]\nTABCORES=3,x,5\n", Colours({{0, 3}, {1, 0}})},
    {"empty item stops the list", "[VIDEO]\nTABCORES=9,,5\n", Colours({{0, 9}, {1, 0}})},
    {"entry kept to 8 bits", "[VIDEO]\nTABCORES=300\n", Colours({{0, 44}})},
    {"hex and signs in the list", "[VIDEO]\nTABCORES=$F,0x0e,-1\n", Colours({{0, 15}, {1, 14}, {2, 255}})},
    {"only 16 of 20 items",
     "[VIDEO]\nTABCORES=16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35\n",
     [](DisplaySettings& s) {
       // Twenty items are given, but only indices 0 to 15 are written, with the values 16 to 31.
       for (size_t i = 0; i < 16; ++i) s.ColourMap[i] = static_cast<uint8_t>(16 + i);
     }},
    {"empty table", "[VIDEO]\nTABCORES=\n", [](DisplaySettings&) {}},

    // Switches.
    {"lower-case sim scrolls by blit", "[VIDEO]\nLENTO=sim\n", [](DisplaySettings& s) { s.ScrollByBlit = true; }},
    {"Y is not yes", "[VIDEO]\nLENTO=Y\n", [](DisplaySettings&) {}},
    {"fixed colours", "[VIDEO]\nCORESFIXAS=s\n", [](DisplaySettings& s) { s.ColoursFlag = 0; }},

    // Braille mode and magnification.
    {"MODO 3", "[BRAILLE]\nMODO=3\n", [](DisplaySettings& s) { s.BrailleMode = 3; }},
    {"MODO N is code 78 AND 3", "[BRAILLE]\nMODO=N\n", [](DisplaySettings& s) { s.BrailleMode = 2; }},
    {"MODO outside its section", "[VIDEO]\nMODO=1\n", [](DisplaySettings&) {}},
    {"AMPLIF 25 arrives as 2", "[VIDEO]\nAMPLIF=25\n", [](DisplaySettings& s) { s.MagnifyFactor = 2; }},
    {"AMPLIF 8 gives 0", "[VIDEO]\nAMPLIF=8\n", [](DisplaySettings& s) { s.MagnifyFactor = 0; }},
    {"AMPLIF 7", "[VIDEO]\nAMPLIF=7\n", [](DisplaySettings& s) { s.MagnifyFactor = 7; }},

    // Font and window placement.
    {"empty FONTE skips the font keys", "[VIDEO]\nFONTE=\nLARGURALETRA=5\nCANTOTELA=NAO\n", NoFont()},
    {"empty font numbers take their fallbacks",
     "[VIDEO]\nFONTE=Courier New\nLARGURALETRA=\nALTURALETRA=\nPESOLETRA=\n",
     [](DisplaySettings& s) { s.ConsoleFont = platform::FontRequest{"Courier New", 12, 18, 700}; }},
    {"font numbers", "[VIDEO]\nLARGURALETRA=$10\nALTURALETRA=-20\nPESOLETRA=400\n",
     [](DisplaySettings& s) { s.ConsoleFont = platform::FontRequest{"Lucida Console", 16, -20, 400}; }},
    {"font numbers are bounded, keeping their sign",
     "[VIDEO]\nLARGURALETRA=99999\nALTURALETRA=-2147483648\nPESOLETRA=-700\n",
     [](DisplaySettings& s) { s.ConsoleFont = platform::FontRequest{"Lucida Console", 1000, -1000, 0}; }},
    {"font numbers at their bounds", "[VIDEO]\nLARGURALETRA=-1000\nALTURALETRA=1000\nPESOLETRA=1000\n",
     [](DisplaySettings& s) { s.ConsoleFont = platform::FontRequest{"Lucida Console", -1000, 1000, 1000}; }},
    {"CANTOTELA NAO", "[VIDEO]\nCANTOTELA=NAO\n", [](DisplaySettings&) {}},
    {"CANTOTELA second character s", "[VIDEO]\nCANTOTELA=ns\n", [](DisplaySettings& s) { s.StartMaximized = false; }},
    {"CANTOTELA one character", "[VIDEO]\nCANTOTELA=S\n", [](DisplaySettings&) {}},
    {"CANTOTELA empty", "[VIDEO]\nCANTOTELA=\n", [](DisplaySettings& s) { s.StartMaximized = false; }},

    // How the file is read.
    {"sections and keys in any case", "[video]\ncorletra=14\n[Braille]\nModo=1\n",
     [](DisplaySettings& s) {
       // Lower-case and mixed-case names still match, so both [video] and [Braille] are read.
       s.TextAttribute = 14;
       s.BrailleMode = 1;
     }},
    {"first occurrence wins", "[VIDEO]\nCORLETRA=14\nCORLETRA=3\n[VIDEO]\nCORLETRA=2\n", Attribute(14)},
    {"keys of other sections and before any section",
     "CORLETRA=1\n[OUTRO]\nCORLETRA=3\nFONTE=\n[VIDEOS]\nCORLETRA=4\n", [](DisplaySettings&) {}},
    {"blanks and double quotes", "[ VIDEO ]\n  CORLETRA  =  \"14\"  \n", Attribute(14)},
    {"single quotes keep inner blanks", "[VIDEO]\nFONTE=' Courier New '\n", Face(" Courier New ")},
    {"unmatched quotes stay", "[VIDEO]\nFONTE=\"Courier New'\n", Face("\"Courier New'")},
    {"only one pair of quotes goes", "[VIDEO]\nFONTE=\"\"Courier\"\"\n", Face("\"Courier\"")},
    {"quoted empty value counts as empty", "[VIDEO]\nFONTE=\"\"\n", NoFont()},
    {"comment lines", "[VIDEO]\n;CORLETRA=3\n#CORFUNDO=1\nCORLETRA=14\n", Attribute(14)},
    {"comment after a value", "[VIDEO]\nFONTE=Courier ; the one with serifs\n", Face("Courier")},
    {"CR LF lines and a byte-order mark", "\xEF\xBB\xBF[VIDEO]\r\nFONTE=Courier\r\nCORLETRA=14\r\n",
     [](DisplaySettings& s) {
       // The three leading bytes are a UTF-8 byte-order mark. The section still matches, and the
       // value keeps no trailing CR.
       s.ConsoleFont->face = "Courier";
       s.TextAttribute = 14;
     }},
    {"indented key is not the continuation of the one above", "[VIDEO]\nFONTE=Courier\n   CORLETRA=14\n",
     [](DisplaySettings& s) {
       // Leading blanks do not join a line to the value above it. FONTE stays Courier, and
       // CORLETRA is read as its own key.
       s.ConsoleFont->face = "Courier";
       s.TextAttribute = 14;
     }},
    {"line without = is skipped", "[VIDEO]\nCORLETRA\nCORFUNDO=1\n", Attribute(0x1F)},
    {"value cut to 79 characters", "[VIDEO]\nFONTE=" + std::string(300, 'A') + "\n", Face(std::string(79, 'A'))},
    {"the tail of a long line is not a key",
     "[VIDEO]\n;" + std::string(198, '-') + "CORLETRA=3\nFONTE=" + std::string(195, 'B') + "\nx=1\n" +
         std::string(250, ' ') + "CORFUNDO=1\n",
     [](DisplaySettings& s) {
       // The 209-character comment line hides CORLETRA=3 in its tail, so the foreground stays at
       // its default 15. FONTE keeps 79 of its 195 characters. The key after 250 blanks is still
       // read, giving background 1 and so 0x1F.
       s.ConsoleFont->face = std::string(79, 'B');
       s.TextAttribute = 0x1F;
     }},
    {"the text ends at a NUL byte", std::string("[VIDEO]\nCORLETRA=14\n\0CORFUNDO=1\n", 32), Attribute(14)},
};

// SCOPED_TRACE tags every failure with the case name. Each case gets a fresh copy of the defaults,
// so no Change leaks into the next case.
TEST(DisplaySettingsTest, ReadsEachCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DisplaySettings expected = NoFileSettings();
    c.change(expected);
    // The identity map is passed as the starting colour map, so entries a TABCORES list leaves
    // alone match the defaults.
    ExpectSame(ReadDisplaySettings(c.ini, IdentityColourMap()), expected);
  }
}

// Filling the incoming map with 9 shows that the list overwrites only the entries it reaches and
// that an empty list changes nothing.
TEST(DisplaySettingsTest, ColourEntriesTheListDoesNotReachKeepTheirValues) {
  ColourTable before{};
  before.fill(9);
  ColourTable expected = before;
  expected[0] = 1;
  expected[1] = 2;
  EXPECT_EQ(ReadDisplaySettings("[VIDEO]\nTABCORES=1,2\n", before).ColourMap, expected);
  EXPECT_EQ(ReadDisplaySettings("[VIDEO]\nTABCORES=\n", before).ColourMap, before);
}

// The third argument skips the font keys. No font is requested and the window does not start
// maximized, though other keys such as CORLETRA are still read.
TEST(DisplaySettingsTest, SkippingFontSettingsLeavesNoFontAndNormalWindow) {
  const DisplaySettings s =
      ReadDisplaySettings("[VIDEO]\nFONTE=Courier\nCANTOTELA=NAO\nCORLETRA=14\n", IdentityColourMap(), true);
  EXPECT_FALSE(s.ConsoleFont.has_value());
  EXPECT_FALSE(s.StartMaximized);
  EXPECT_EQ(s.TextAttribute, 14);
}

TEST(DisplaySettingsTest, AmplifFirstCharacterDigitsAndLetters) {
  // Each pair is a value and its expected factor. With the table cases, 2 and 25 give 2, 7 gives 7
  // and 8 gives 0. Here 9 and a letter give 1, while an empty value gives 2. So the factor follows
  // the first character, not the whole number.
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1}, {"9", 1}, {"A", 1}, {"", 2}};
  for (const auto& [value, factor] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ReadDisplaySettings(std::string("[VIDEO]\nAMPLIF=") + value + "\n", IdentityColourMap()).MagnifyFactor,
              factor);
  }
}

// value is the result. stoppedEarly says whether the reading ended before the text did.
struct NumberCase {
  const char* text;
  int32_t value;
  bool stoppedEarly;
};

// Worked cases: "-7x" yields 7, because the sign is dropped when the reading stops early.
// "2147483648" stops before its last digit, leaving 214748364, since that digit would overflow.
// Twenty nines keep nine digits. "$FFFFFFFF" wraps to -1, while a ninth hex digit stops the
// reading. A trailing blank counts as stopping early.
TEST(SettingNumberTest, ReadsLikeTheIntegerConversion) {
  const NumberCase cases[] = {
      {"", 0, true},
      {"0", 0, false},
      {"  42", 42, false},
      {"007", 7, false},
      {"+7", 7, false},
      {"-7", -7, false},
      {"-7x", 7, true},
      {"12 ", 12, true},
      {" - 3", 0, true},
      {"$1F", 31, false},
      {"x1f", 31, false},
      {"X1F", 31, false},
      {"0x1F", 31, false},
      {"0X1f", 31, false},
      {"-$10", -16, false},
      {"0x1G", 1, true},
      {"$", 0, true},
      {"0x", 0, true},
      {"-", 0, true},
      {"abc", 0, true},
      {"1.5", 1, true},
      {"2147483647", 2147483647, false},
      {"-2147483648", INT32_MIN, false},
      {"2147483648", 214748364, true},
      {"99999999999999999999", 999999999, true},
      {"$FFFFFFFF", -1, false},
      {"$100000000", 0x10000000, true},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts the flag at the opposite of the expected value, so each case proves the function
    // writes it rather than leaving it alone.
    bool stoppedEarly = !c.stoppedEarly;
    EXPECT_EQ(ReadSettingNumber(c.text, &stoppedEarly), c.value);
    EXPECT_EQ(stoppedEarly, c.stoppedEarly);
  }
  // The flag pointer may be left out.
  EXPECT_EQ(ReadSettingNumber("5"), 5);  // without the flag
}

}  // namespace
}  // namespace pinorama::console
