/*
 * Checks ParseMciCommand, which accepts exactly four command strings: open with type waveaudio and
 * an alias, set time format samples, play from one number to another with an optional trailing
 * wait, and close. The verb and the keywords match regardless of case, and runs of spaces or tabs
 * separate the words. Any other shape yields an empty result.
 */
#include "platform/audio/mci_command.h"

#include <gtest/gtest.h>

namespace pinorama::platform::audio {
namespace {

// Leading, trailing and repeated whitespace, including a tab, is ignored, and "wait" sets the wait
// flag, which is false when the word is absent.
TEST(MciCommand, ParsesTheFourForms) {
  auto open = ParseMciCommand("open ajj.dat type waveaudio alias meusom");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->verb, MciCommand::Verb::Open);
  EXPECT_EQ(open->file, "ajj.dat");
  EXPECT_EQ(open->alias, "meusom");

  auto set = ParseMciCommand("SET meusom Time Format Samples");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->verb, MciCommand::Verb::SetTimeFormatSamples);
  EXPECT_EQ(set->alias, "meusom");

  auto play = ParseMciCommand("  play  meusom\tfrom 3099000 to 3112000 wait ");
  ASSERT_TRUE(play);
  EXPECT_EQ(play->verb, MciCommand::Verb::Play);
  EXPECT_EQ(play->alias, "meusom");
  EXPECT_EQ(play->from, 3099000);
  EXPECT_EQ(play->to, 3112000);
  EXPECT_TRUE(play->wait);

  auto noWait = ParseMciCommand("play meusom from 0 to 9");
  ASSERT_TRUE(noWait);
  EXPECT_FALSE(noWait->wait);

  auto close = ParseMciCommand("close meusom");
  ASSERT_TRUE(close);
  EXPECT_EQ(close->verb, MciCommand::Verb::Close);
  EXPECT_EQ(close->alias, "meusom");
}

// The rejected strings include a missing or an extra word and another device type or time format.
// They also include a signed, suffixed, hexadecimal or overflowing number, from and to swapped or
// to missing, an unknown verb, and a verb run into the alias.
TEST(MciCommand, RejectsAnythingElse) {
  const char* const invalid[] = {
      "",
      "   ",
      "open ajj.dat type waveaudio alias",
      "open ajj.dat type waveaudio alias meusom extra",
      "open ajj.dat type sequencer alias meusom",
      "set meusom time format milliseconds",
      "set meusom time format",
      "play meusom from 1 to 2 wait now",
      "play meusom from 1 to 2 notify",
      "play meusom from -1 to 2 wait",
      "play meusom from +1 to 2 wait",
      "play meusom from 1x to 2 wait",
      "play meusom from 1 to 0x10 wait",
      "play meusom from 99999999999999999999 to 2 wait",
      "play meusom to 2 from 1 wait",
      "play meusom from 1 wait",
      "close",
      "close meusom now",
      "stop meusom",
      "playmeusom from 1 to 2 wait",
  };
  for (const char* text : invalid) {
    EXPECT_FALSE(ParseMciCommand(text)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace pinorama::platform::audio
