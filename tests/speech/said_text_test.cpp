// Phrases said as text by the player's speech service (VOZ=LEITOR): what
// is handed over, and the speech file as the fallback when there is no
// service.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/segment_player.h"
#include "platform/headless/keyboard_script.h"
#include "speech/spoken_score.h"
#include "tests/speech/listening_platform.h"

namespace pinorama::speech {
namespace {

// SayPhraseText records each text and returns the answer field as it stands, so a test can change
// between phrases whether the service heard it, cut it or is absent.
class SpeakingPlatform : public testing::ListeningPlatform {
 public:
  using ListeningPlatform::ListeningPlatform;

  // What every phrase handed over answers; nullopt: no service.
  std::optional<platform::SpeechWaitEnd> answer = platform::SpeechWaitEnd::Heard;
  std::vector<std::string> said;

  std::optional<platform::SpeechWaitEnd> SayPhraseText(std::string_view text) override {
    said.emplace_back(text);
    return answer;
  }
};

// VOZ=LEITOR selects the service voice; the last test relies on INTERROMPER=S letting a waiting
// key silence the help.
platform::HeadlessOptions WithTheServiceVoice() {
  platform::HeadlessOptions options;
  options.settings = "[PINORAMA]\nVOZ=LEITOR\nINTERROMPER=S\n";
  return options;
}

class SaidTextTest : public ::testing::Test {
 protected:
  // Spans record the screen only once watched is set, and the console is started before any test
  // body runs.
  SaidTextTest() {
    platform.watched = &console;
    console.ConsoleStart();
  }

  // Members initialise top down, so the platform exists before the console and the player that
  // both take it.
  SpeakingPlatform platform{WithTheServiceVoice()};
  console::Console console{platform};
  SegmentPlayer player{platform, &console};
};

TEST_F(SaidTextTest, APhraseIsSaidAsItsWordsAndNothingIsPlayed) {
  player.Play(phrase_title_2);
  player.Play(phrase_pins_7);
  // Each phrase is handed over as its sentence, capitalised and ending in a full stop. The empty
  // mci log shows the speech file was never opened.
  EXPECT_EQ(platform.said, (std::vector<std::string>{"Tecle enter para iniciar.", "Sete pontos."}));
  EXPECT_TRUE(platform.LogLines("mci ").empty());
}

TEST_F(SaidTextTest, TheScoreIsOneSentenceOnTheScreenItsPartsEndWith) {
  const struct {
    int32_t score;
    const char* words;
    const char* screen;
  } cases[] = {
      {125, "cento e vinte e cinco pontos", "5"},
      {110, "cento e dez pontos", "PONTOS"},
      {0, "zero pontos", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    platform.said.clear();
    int32_t saved = -1;
    // SpeakScore copies the score into saved and hands the whole number over as one sentence. The
    // screen still ends on what its last part shows: 5 for 125, PONTOS for 110.
    SpeakScore(console, player, c.score, saved);
    EXPECT_EQ(saved, c.score);
    EXPECT_EQ(platform.said, std::vector<std::string>{c.words});
    EXPECT_EQ(testing::ScreenText(console), c.screen);
  }
  // None of the three scores played a span from the file.
  EXPECT_TRUE(platform.Spans().empty());
}

TEST_F(SaidTextTest, WithoutAServiceTheSpeechFileSpeaksFromThenOn) {
  // SayPhraseText now returns nullopt, as if there were no service.
  platform.answer = std::nullopt;
  player.Play(phrase_title_1);
  player.Play(phrase_title_2);
  int32_t saved = -1;
  SpeakScore(console, player, 21, saved);

  // Asked once; every phrase, the score's parts too, then played.
  EXPECT_EQ(platform.said, std::vector<std::string>{"Pinorama."});
  // After the nullopt only the file speaks: title_1 itself is replayed from it, and 21 comes out
  // as tens_20, and, digit_1, points.
  EXPECT_EQ(platform.Heard(),
            (std::vector<std::string>{"phrase_title_1", "phrase_title_2", "phrase_tens_20",
                                      "phrase_and", "phrase_digit_1", "phrase_points"}));
}

TEST_F(SaidTextTest, WhileAKeyWaitsUnderKeysCutSpeechNothingIsSaid) {
  // An Enter is already queued before the help phrase starts.
  platform.Script(platform::TypeText("\r", 0));
  player.Play(phrase_help);
  // With that key waiting, the help neither reaches the service nor plays from the file.
  EXPECT_TRUE(platform.said.empty());
  EXPECT_TRUE(platform.Spans().empty());
}

}  // namespace
}  // namespace pinorama::speech
