#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/program.h"
#include "tests/game/game_fixture.h"

namespace pinorama::game {
namespace {

using testing::Join;
using testing::kShortBeep;

const std::vector<std::string> kTitle{
    "phrase_title_1 [PINORAMA|TECLE ENTER PARA INICIAR,|SETA PARA CIMA: AJUDA]",
    "phrase_title_2 [PINORAMA|TECLE ENTER PARA INICIAR,|SETA PARA CIMA: AJUDA]",
    "phrase_title_3 [PINORAMA|TECLE ENTER PARA INICIAR,|SETA PARA CIMA: AJUDA]",
    "phrase_digit_1 [1]",
};
const std::vector<std::string> kExitTones =
    Join({kShortBeep, {"sleep 250"}, kShortBeep, {"sleep 250"}, kShortBeep});
const std::vector<std::string> kInvalid{"phrase_invalid_option [OP\xC7\xC3O INV\xC1LIDA]"};
const std::vector<std::string> kHelp{"phrase_help [AJUDA]"};

struct MenuCase {
  const char* name;
  uint8_t key;         // a key pressed first, or 0
  const char* typed;   // then typed, Enter included
  std::vector<std::string> answer;  // what follows the title
  bool exits;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuTest : public testing::GameTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuTest, OnlyTheFirstCharacterOfTheLineCounts) {
  const MenuCase& c = GetParam();
  if (c.key != 0) Press(c.key);
  Type(c.typed);
  if (!c.exits) Type("f\r");

  EXPECT_EQ(Run(), 0);

  const std::vector<std::string> expected =
      c.exits ? Join({kTitle, kExitTones}) : Join({kTitle, c.answer, kTitle, kExitTones});
  EXPECT_EQ(platform.Events(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MenuTest,
    ::testing::Values(MenuCase{"F1", platform::vk::F1, "\r", kHelp, false},
                      MenuCase{"semicolon", 0, ";\r", kHelp, false},
                      MenuCase{"up", platform::vk::Up, "\r", kInvalid, false},
                      MenuCase{"f", 0, "f\r", {}, true},
                      MenuCase{"longer_f", 0, "fx\r", {}, true},
                      MenuCase{"capital_F", 0, "F\r", kInvalid, false},
                      MenuCase{"f_later", 0, "xf\r", kInvalid, false}),
    [](const ::testing::TestParamInfo<MenuCase>& param) { return param.param.name; });

class MainSequenceTest : public testing::GameTest {
 protected:
  void WholeGame(uint8_t arrow) {
    Type("\r");
    for (int i = 0; i < 100; ++i) Press(arrow);
  }
};

TEST_F(MainSequenceTest, EnterAloneStartsAGame) {
  Type("\r");
  EXPECT_EQ(Run(), std::nullopt);  // waiting at the first throw
  const std::vector<std::string> expected = Join(
      {kTitle, {"phrase_phase_1 [PRIMEIRA FASE]", "phrase_throw_1 [PRIMEIRO LANCE]"}});
  EXPECT_EQ(platform.Events(), expected);
  EXPECT_EQ(game.menuChoice, 13);
}

TEST_F(MainSequenceTest, CreditsAreWrittenAndReplacedByTheTitleAtOnce) {
  Type("f\r");
  platform.ClearDraws();
  ASSERT_EQ(Run(), 0);
  bool creditsDrawn = false;
  for (const platform::DrawCall& draw : platform.Draws()) {
    if (draw.bytes.find("PRODUZIDO POR TALVENO") != std::string::npos) creditsDrawn = true;
  }
  EXPECT_TRUE(creditsDrawn);
  EXPECT_EQ(platform.Events().front(), kTitle.front());
}

TEST_F(MainSequenceTest, AfterAGameTheScoreIsSpokenTwiceThenTheSaveIsOffered) {
  WholeGame(platform::vk::Left);
  Type("n");  // no save
  Type("n");  // no new game

  ASSERT_EQ(Run(), 0);

  const std::vector<std::string> events = platform.Events();
  const auto lastThrow = std::find(events.rbegin(), events.rend(),
                                   "phrase_throw_left [SETA \xC0 ESQUERDA]");
  ASSERT_NE(lastThrow, events.rend());
  // The 100th throw's result, then nothing of the phases: the score.
  const std::vector<std::string> tail(lastThrow.base() + 1, events.end());
  const std::vector<std::string> spoken{"phrase_hundreds_4 [PONTOS]", "phrase_and [PONTOS]",
                                        "phrase_tens_90 [PONTOS]",    "phrase_and [PONTOS]",
                                        "phrase_digit_7 [7]",         "phrase_points [7]"};
  const std::vector<std::string> expected = Join({
      spoken,
      {"sleep 500"},
      spoken,
      {"phrase_save_prompt [QUER SALVAR SEUS DADOS?|SIM OU N\xC3O]"},
      kShortBeep,
      {"phrase_play_again [QUER JOGAR NOVAMENTE?]"},
      kExitTones,
  });
  EXPECT_EQ(tail, expected);
  EXPECT_FALSE(testing::ReadFile(ResultsPath()).has_value());
}

struct PlayAgainCase {
  const char* name;
  platform::KeyScript (*answer)(uint64_t atMs);
  bool again;
};

void PrintTo(const PlayAgainCase& c, std::ostream* os) { *os << c.name; }

class PlayAgainTest : public MainSequenceTest,
                      public ::testing::WithParamInterface<PlayAgainCase> {};

TEST_P(PlayAgainTest, OnlySGoesBackToTheTitle) {
  const PlayAgainCase& c = GetParam();
  WholeGame(platform::vk::Down);
  Type("n");
  platform.Script(c.answer(100'000'000'000));
  if (c.again) platform.Script(platform::TypeText("f\r", 200'000'000'000));

  ASSERT_EQ(Run(), 0);

  const std::vector<std::string> tail =
      testing::From(platform.Events(), "phrase_play_again [QUER JOGAR NOVAMENTE?]");
  const std::vector<std::string> expected =
      c.again ? Join({{tail.front()}, kTitle, kExitTones}) : Join({{tail.front()}, kExitTones});
  EXPECT_EQ(tail, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PlayAgainTest,
    ::testing::Values(
        PlayAgainCase{"s", [](uint64_t at) { return platform::TypeText("s", at); }, true},
        PlayAgainCase{"S", [](uint64_t at) { return platform::TypeText("S", at); }, true},
        PlayAgainCase{"n", [](uint64_t at) { return platform::TypeText("n", at); }, false},
        PlayAgainCase{"N", [](uint64_t at) { return platform::TypeText("N", at); }, false},
        PlayAgainCase{"escape",
                      [](uint64_t at) { return platform::PressKey(platform::vk::Escape, 0, at); },
                      false},
        PlayAgainCase{"enter", [](uint64_t at) { return platform::TypeText("\r", at); }, false},
        PlayAgainCase{"arrow",
                      [](uint64_t at) { return platform::PressKey(platform::vk::Left, 0, at); },
                      false}),
    [](const ::testing::TestParamInfo<PlayAgainCase>& param) { return param.param.name; });

TEST_F(MainSequenceTest, ASecondGameContinuesTheGenerator) {
  int32_t secondHundred = 0;
  {
    testing::ListeningPlatform other;
    console::Console otherConsole(other);
    Game reference(otherConsole);
    for (int i = 0; i < 100; ++i) reference.ThrowLeft();
    reference.score = 0;
    for (int i = 0; i < 100; ++i) reference.ThrowLeft();
    secondHundred = reference.score;
  }
  ASSERT_NE(secondHundred, 497);

  WholeGame(platform::vk::Left);
  Type("n");
  Type("s");
  WholeGame(platform::vk::Left);
  Type("n");
  Type("n");

  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(game.score, secondHundred);
  EXPECT_EQ(game.savedScore, secondHundred);
}

struct EndCase {
  const char* name;
  platform::KeyScript keys;
  int code;
  int tones;
  bool finishedTitle;
};

TEST(ProgramTest, EveryEndGoesThroughOnePath) {
  const std::vector<EndCase> cases{
      {"quit", platform::TypeText("f\r", 1000), 0, 3, true},
      {"window closed", {platform::ScriptedMessage{{platform::msg::Close, 0, 0}, 0, 1000}}, 0, 0,
       false},
      {"ctrl+break", platform::PressKey(platform::vk::Cancel, platform::kModCtrl, 1000), 255, 0,
       true},
      // Later: while the menu line is being typed.
      {"window closed at the menu",
       {platform::ScriptedMessage{{platform::msg::Close, 0, 0}, 0, 1'000'000}}, 0, 0, false},
      {"ctrl+break at the menu",
       platform::PressKey(platform::vk::Cancel, platform::kModCtrl, 1'000'000), 255, 0, true},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TemporaryDirectory directory;
    platform::HeadlessPlatform platform;
    platform.Script(c.keys);

    EXPECT_EQ(RunPinorama(platform), c.code);

    EXPECT_EQ(platform.Tones().size(), static_cast<size_t>(c.tones));
    for (const platform::ToneRecord& tone : platform.Tones()) {
      EXPECT_NEAR(tone.hz, 500, 5);
      ASSERT_TRUE(tone.stopMs.has_value());
      EXPECT_EQ(*tone.stopMs - tone.startMs, 100u);
    }
    if (c.tones == 3) {
      EXPECT_EQ(platform.Tones()[1].startMs - *platform.Tones()[0].stopMs, 250u);
      EXPECT_EQ(platform.Tones()[2].startMs - *platform.Tones()[1].stopMs, 250u);
    }
    EXPECT_EQ(platform.Title() == "Programa terminado", c.finishedTitle);
  }
}

TEST(ProgramTest, AFailureOfTheRuntimeLeavesTheWindowAsItIs) {
  testing::TemporaryDirectory directory;
  platform::HeadlessPlatform platform;  // no keys: the menu waits for ever
  EXPECT_THROW(RunPinorama(platform), platform::ScriptExhausted);
  EXPECT_NE(platform.Title(), "Programa terminado");
}

}  // namespace
}  // namespace pinorama::game
