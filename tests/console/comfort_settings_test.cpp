/*
 * Tests ReadComfortSettings, which takes optional INI text and fills SoundSettings from the keys
 * of the [PINORAMA] section. Section and key names match in any case. Each missing or bad key
 * leaves only its own default, so the other keys still apply.
 */
#include "console/comfort_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pinorama::console {
namespace {

// An absent `ini` stands for a missing settings file.
struct Case {
  const char* name;
  std::optional<std::string> ini;
  platform::SoundSettings expected;
};

// cut, tempo, speech volume, tone volume, the speech service's voice
constexpr platform::SoundSettings kDefaults{false, 100, 100, 100};

// INTERROMPER is on only when its value begins with s or S. VELOCIDADE must be 50 to 300 and the
// volumes 0 to 100. A number must be whole, with nothing after it; $ and 0x hex and a + sign are
// accepted ($96 is 150, 0x0A is 10). The first occurrence of a key wins. VOZ turns the speech
// service's voice on only for the whole word LEITOR, in any case. The NUL case gives its length,
// 38, so the bytes after the NUL stay in the string.
const Case kCases[] = {
    {"no file", std::nullopt, kDefaults},
    {"empty file", "", kDefaults},
    {"other sections only", "[VIDEO]\nCORLETRA=14\n", kDefaults},
    {"section without keys", "[PINORAMA]\n", kDefaults},
    {"every key", "[PINORAMA]\nINTERROMPER=S\nVELOCIDADE=150\nVOLUMEFALA=80\nVOLUMESONS=0\n",
     {true, 150, 80, 0}},
    {"lower-case s and any case of names", "[pinorama]\ninterromper=s\nvelocidade=200\n",
     {true, 200, 100, 100}},
    {"SIM counts by its first letter", "[PINORAMA]\nINTERROMPER=SIM\n", {true, 100, 100, 100}},
    {"N leaves it off", "[PINORAMA]\nINTERROMPER=N\n", kDefaults},
    {"Y is not yes", "[PINORAMA]\nINTERROMPER=Y\n", kDefaults},
    {"1 is not yes", "[PINORAMA]\nINTERROMPER=1\n", kDefaults},
    {"empty is off", "[PINORAMA]\nINTERROMPER=\n", kDefaults},
    {"range ends", "[PINORAMA]\nVELOCIDADE=50\nVOLUMEFALA=0\nVOLUMESONS=100\n", {false, 50, 0, 100}},
    {"top speed", "[PINORAMA]\nVELOCIDADE=300\n", {false, 300, 100, 100}},
    {"just below and above the range", "[PINORAMA]\nVELOCIDADE=49\nVOLUMEFALA=101\nVOLUMESONS=-1\n",
     kDefaults},
    {"far out of range", "[PINORAMA]\nVELOCIDADE=301\nVOLUMEFALA=99999999999\n", kDefaults},
    {"not numbers", "[PINORAMA]\nVELOCIDADE=rapido\nVOLUMEFALA=alto\nVOLUMESONS=x\n", kDefaults},
    {"trailing characters make a bad number",
     "[PINORAMA]\nVELOCIDADE=150%\nVOLUMEFALA=50.5\nVOLUMESONS=20 30\n", kDefaults},
    {"empty numbers", "[PINORAMA]\nVELOCIDADE=\nVOLUMEFALA=\nVOLUMESONS=\n", kDefaults},
    {"hex and sign as the other settings read them",
     "[PINORAMA]\nVELOCIDADE=$96\nVOLUMEFALA=+40\nVOLUMESONS=0x0A\n", {false, 150, 40, 10}},
    {"quotes, blanks and a comment", "[ PINORAMA ]\n  VELOCIDADE = \"175\" ; faster\n",
     {false, 175, 100, 100}},
    {"keys of another section", "[VIDEO]\nINTERROMPER=S\nVELOCIDADE=200\n[PINORAMAS]\nVOLUMEFALA=5\n",
     kDefaults},
    {"first occurrence wins", "[PINORAMA]\nVELOCIDADE=120\nVELOCIDADE=250\n", {false, 120, 100, 100}},
    {"a bad key leaves the others", "[PINORAMA]\nVELOCIDADE=1000\nVOLUMESONS=30\nINTERROMPER=s\n",
     {true, 100, 100, 30}},
    {"the text ends at a NUL byte", std::string("[PINORAMA]\nVOLUMEFALA=7\n\0VOLUMESONS=9\n", 38),
     {false, 100, 7, 100}},
    {"the speech service's voice, in any case", "[PINORAMA]\nVOZ=leitor\nINTERROMPER=S\n",
     {true, 100, 100, 100, true}},
    {"the own voice by name", "[PINORAMA]\nVOZ=PROPRIA\n", kDefaults},
    {"only the whole word turns it on", "[PINORAMA]\nVOZ=LEITORES\n", kDefaults},
    {"a first letter is not enough", "[PINORAMA]\nVOZ=L\n", kDefaults},
    {"quoted, with blanks and a comment", "[PINORAMA]\n VOZ = \"LEITOR\" ; Orca\n",
     {false, 100, 100, 100, true}},
    {"in another section", "[VIDEO]\nVOZ=LEITOR\n", kDefaults},
};

// SCOPED_TRACE puts the case's name on any failure within it.
TEST(ComfortSettingsTest, ReadsEachCase) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every field is compared on its own, so a failure names the setting that was read wrong.
    const platform::SoundSettings s = ReadComfortSettings(c.ini);
    EXPECT_EQ(s.keyCutsSpeech, c.expected.keyCutsSpeech);
    EXPECT_EQ(s.speechTempoPercent, c.expected.speechTempoPercent);
    EXPECT_EQ(s.speechVolumePercent, c.expected.speechVolumePercent);
    EXPECT_EQ(s.toneVolumePercent, c.expected.toneVolumePercent);
    EXPECT_EQ(s.screenReaderVoice, c.expected.screenReaderVoice);
  }
}

}  // namespace
}  // namespace pinorama::console
