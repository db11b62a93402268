/*
 * Drives SegmentPlayer against a listening headless platform and compares the media commands it
 * sends, read back from the log lines that begin with "mci ". Each play is four commands on alias
 * meusom: open the speech file, set the time format to samples, play the span with wait, and
 * close. The tests also check the span kept in SegmentStart and SegmentEnd and the platform's
 * clock. A command too long for the player's buffer is cut to fit.
 */
#include "speech/segment_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/speech/listening_platform.h"

namespace pinorama::speech {
namespace {

std::vector<std::string> Commands(const platform::HeadlessPlatform& platform) {
  return platform.LogLines("mci ");
}

TEST(SegmentPlayerTest, EachCallOpensPlaysAndClosesWithTheExactNumbers) {
  testing::ListeningPlatform platform;
  SegmentPlayer player(platform);

  // Spans that touch at 2579000, and the same pair twice.
  player.Play(phrase_save_prompt);
  player.Play(phrase_name_prompt);
  // PlaySegment replays the span the last Play left selected, so the third block repeats the
  // second.
  player.PlaySegment();

  const std::vector<std::string> expected{
      "open ajj.dat type waveaudio alias meusom",
      "set meusom time format samples",
      "play meusom from 2535000 to 2579000 wait",
      "close meusom",
      "open ajj.dat type waveaudio alias meusom",
      "set meusom time format samples",
      "play meusom from 2579000 to 2600000 wait",
      "close meusom",
      "open ajj.dat type waveaudio alias meusom",
      "set meusom time format samples",
      "play meusom from 2579000 to 2600000 wait",
      "close meusom",
  };
  EXPECT_EQ(Commands(platform), expected);
  // Every command is sent with an 80-byte reply buffer.
  EXPECT_EQ(platform.lastReplyCapacity, 80u);
  EXPECT_EQ(player.SegmentStart, "2579000");
  EXPECT_EQ(player.SegmentEnd, "2600000");
  // "wait": each call returns only once its span has been heard.
  ASSERT_EQ(platform.Spans().size(), 3u);
  // With wait, the clock reaches each span's end before the call returns, so the next span starts
  // exactly where the last one ended.
  EXPECT_EQ(platform.Now(), platform.Spans().back().endMs);
  EXPECT_EQ(platform.Spans()[1].startMs, platform.Spans()[0].endMs);
}

TEST(SegmentPlayerTest, SelectAssignsWithoutPlaying) {
  testing::ListeningPlatform platform;
  SegmentPlayer player(platform);
  // Select only stores the phrase's bounds as strings; no command is logged.
  player.Select(phrase_points);
  EXPECT_EQ(player.SegmentStart, "3099000");
  EXPECT_EQ(player.SegmentEnd, "3112000");
  EXPECT_TRUE(Commands(platform).empty());
}

TEST(SegmentPlayerTest, WithoutTheSpeechFileAllFourCommandsGoOutAndNoTimePasses) {
  platform::HeadlessOptions options;
  // Without the file, all four commands still go out, but no span is heard and the clock stays at
  // 0.
  options.speechFilePresent = false;
  testing::ListeningPlatform platform(options);
  SegmentPlayer player(platform);

  player.Play(phrase_help);

  const std::vector<std::string> expected{"open ajj.dat type waveaudio alias meusom",
                                          "set meusom time format samples",
                                          "play meusom from 300 to 800000 wait", "close meusom"};
  EXPECT_EQ(Commands(platform), expected);
  EXPECT_TRUE(platform.Spans().empty());
  EXPECT_EQ(platform.Now(), 0u);
}

TEST(SegmentPlayerTest, AnOverlongCommandIsCutToTheBufferNotPastIt) {
  testing::ListeningPlatform platform;
  SegmentPlayer player(platform);
  // A 300-digit start pushes the play command past kBufferSize.
  player.SegmentStart = std::string(300, '7');
  player.SegmentEnd = "1";

  player.PlaySegment();

  const std::vector<std::string> commands = Commands(platform);
  ASSERT_EQ(commands.size(), 4u);
  const std::string intended = "play meusom from " + player.SegmentStart + " to 1 wait";
  // The logged command is the intended text cut to kBufferSize - 1 characters, one byte being left
  // for the terminator; close still follows.
  EXPECT_EQ(commands[2], intended.substr(0, SegmentPlayer::kBufferSize - 1));
  EXPECT_EQ(commands[3], "close meusom");
}

}  // namespace
}  // namespace pinorama::speech
