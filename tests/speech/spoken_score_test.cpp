/*
 * Checks SpeakScore and AnnounceDigit against a listening platform that records, for each span
 * played, what the screen showed as it began. SpeakScore must copy the score into the caller's
 * variable and draw PONTOS at the top left of a cleared screen. It then plays the number as
 * phrases for hundreds, tens, teens and digits joined by "and", ending with the points phrase. The
 * console, the span list and the events build up across cases, so each case clears the screen and
 * the draws and compares only what follows.
 */
#include "speech/spoken_score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/speech/listening_platform.h"

namespace pinorama::speech {
namespace {

class SpokenScoreTest : public ::testing::Test {
 protected:
  // Spans record the screen only once watched is set, which happens before any test body runs.
  SpokenScoreTest() { platform.watched = &console; }

  testing::ListeningPlatform platform;
  console::Console console{platform};
  SegmentPlayer player{platform};

  // True when any text draw since the last ClearDraws starts with PONTOS at column 0, row 0, even
  // if a digit later replaced it.
  bool ShowedPontos() const {
    for (const platform::DrawCall& draw : platform.Draws()) {
      if (draw.kind == platform::DrawCall::Kind::Text && draw.x == 0 && draw.y == 0 &&
          draw.bytes.starts_with("PONTOS")) {
        return true;
      }
    }
    return false;
  }
};

struct ScoreCase {
  int32_t score;
  std::vector<std::string> heard;
  // The screen once SpeakScore returns: the last digit said, or PONTOS when the number ends
  // without a lone digit, as 13 and 20 do.
  std::string screenAtEnd;
};

TEST_F(SpokenScoreTest, SpeaksTheNumberWordsAfterShowingPontos) {
  const std::vector<ScoreCase> cases{
      {0, {"phrase_digit_0", "phrase_points"}, "0"},
      {7, {"phrase_digit_7", "phrase_points"}, "7"},
      {13, {"phrase_teen_13", "phrase_points"}, "PONTOS"},
      {20, {"phrase_tens_20", "phrase_points"}, "PONTOS"},
      {21, {"phrase_tens_20", "phrase_and", "phrase_digit_1", "phrase_points"}, "1"},
      {100, {"phrase_hundred", "phrase_points"}, "PONTOS"},
      {101, {"phrase_hundreds_1", "phrase_and", "phrase_digit_1", "phrase_points"}, "1"},
      {110, {"phrase_hundreds_1", "phrase_and", "phrase_teen_10", "phrase_points"}, "PONTOS"},
      {119, {"phrase_hundreds_1", "phrase_and", "phrase_teen_19", "phrase_points"}, "PONTOS"},
      {120, {"phrase_hundreds_1", "phrase_and", "phrase_tens_20", "phrase_points"}, "PONTOS"},
      {125,
       {"phrase_hundreds_1", "phrase_and", "phrase_tens_20", "phrase_and", "phrase_digit_5",
        "phrase_points"},
       "5"},
      {200, {"phrase_hundreds_2", "phrase_points"}, "PONTOS"},
      {205, {"phrase_hundreds_2", "phrase_and", "phrase_digit_5", "phrase_points"}, "5"},
      {900, {"phrase_hundreds_9", "phrase_points"}, "PONTOS"},
      {999,
       {"phrase_hundreds_9", "phrase_and", "phrase_tens_90", "phrase_and", "phrase_digit_9",
        "phrase_points"},
       "9"},
      {1000, {"phrase_thousand", "phrase_points"}, "PONTOS"},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.score);
    console.ClearScreen();
    console.Output() << "ANTES";
    platform.ClearDraws();
    const size_t before = platform.Spans().size();
    // Spans and events build up over the cases; only entries past these counts belong to the
    // current case.
    const std::vector<std::string> eventsBefore = platform.Events();
    int32_t savedScore = -1;

    SpeakScore(console, player, c.score, savedScore);

    EXPECT_EQ(savedScore, c.score);
    const std::vector<std::string> heard = platform.Heard();
    EXPECT_EQ(std::vector<std::string>(heard.begin() + static_cast<long>(before), heard.end()),
              c.heard);
    // PONTOS is shown on a cleared screen first; a score under ten then
    // replaces it with its digit before the first word.
    const std::vector<std::string> events = platform.Events();
    ASSERT_GT(events.size(), eventsBefore.size());
    // Worked case: 7 plays its first phrase over "7", while 13 plays over "PONTOS".
    const std::string firstScreen = c.score < 10 ? std::to_string(c.score) : "PONTOS";
    EXPECT_EQ(events[eventsBefore.size()], c.heard.front() + " [" + firstScreen + "]");
    EXPECT_TRUE(ShowedPontos());
    EXPECT_EQ(testing::ScreenText(console), c.screenAtEnd);
    // Every case leaves the cursor on the top row.
    EXPECT_EQ(console.Screen.CursorY, 0);
  }
}

TEST_F(SpokenScoreTest, SilentSpeechStillShowsTheScreenAndTakesTheCopy) {
  // The file is turned off after construction; savedScore starts at 0 so the copy shows as an
  // overwrite.
  platform.Options().speechFilePresent = false;
  int32_t savedScore = 0;
  SpeakScore(console, player, 57, savedScore);
  EXPECT_EQ(savedScore, 57);
  // The screen changes even in silence: 57 ends on its last digit, 7.
  EXPECT_EQ(testing::ScreenText(console), "7");
  EXPECT_TRUE(platform.Spans().empty());
}

TEST_F(SpokenScoreTest, AnnounceDigitShowsOnlyTheDigitWhileItIsSpoken) {
  console.Output() << "ALGO\nMAIS";
  // Each call shows only its digit, replacing ALGO and MAIS, and the phrase plays over it. The
  // cursor ends just past the digit at column 1, row 0.
  AnnounceDigit(console, player, 0);
  AnnounceDigit(console, player, 8);
  const std::vector<std::string> expected{"phrase_digit_0 [0]", "phrase_digit_8 [8]"};
  EXPECT_EQ(platform.Events(), expected);
  EXPECT_EQ(console.Screen.CursorX, 1);
  EXPECT_EQ(console.Screen.CursorY, 0);
}

}  // namespace
}  // namespace pinorama::speech
