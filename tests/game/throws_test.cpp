/*
 * Tests the Game throw routines, which draw a pin count from the seeded generator in randSeed, add
 * it to score and advance throwNumber. The tests also cover the prompt that reads an arrow key,
 * beeps once per direction step and announces the throw and its pins. The generator state carries
 * from one throw to the next, so each case first resets randSeed, score and throwNumber. The
 * expected pin lists then hold exactly. Events and heard phrases come from the fixture's recording
 * platform and are compared only from the point a case began.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "tests/game/game_fixture.h"

namespace pinorama::game {
namespace {

using platform::vk::Down;
using platform::vk::F1;
using platform::vk::F12;
using platform::vk::Left;
using platform::vk::Right;
using platform::vk::Up;
using testing::Join;
using testing::kShortBeep;

class ThrowsTest : public testing::GameTest {};

// One throw direction: the routine to call, the arrow that picks it at the prompt, the phrase name
// it is heard as, and what seed 0 yields.
struct DirectionCase {
  const char* name;
  // Called as game.*throwOnce, so one loop drives all four directions.
  void (Game::*throwOnce)();
  uint8_t arrow;
  const char* phrase;
  // Pins of the first ten throws starting from seed 0.
  std::vector<int> firstTen;
  // The final score after a whole scripted game in this direction.
  int firstGame;  // 100 throws
};

// The Up case expects the same phrase name as the right throw; the whole-game test counts that
// name for it.
const std::vector<DirectionCase> kDirectionCases{
    {"left", &Game::ThrowLeft, Left, "phrase_throw_left", {9, 7, 4, 5, 0, 4, 7, 3, 5, 3}, 497},
    {"middle", &Game::ThrowMiddle, Down, "phrase_throw_middle", {2, 1, 5, 3, 3, 3, 2, 1, 10, 0}, 442},
    {"right", &Game::ThrowRight, Right, "phrase_throw_right", {3, 4, 0, 3, 1, 3, 8, 0, 6, 7}, 462},
    {"over the top", &Game::ThrowOverTop, Up, "phrase_throw_right", {7, 5, 4, 3, 3, 10, 1, 7, 6, 3}, 519},
};

TEST_F(ThrowsTest, TheGeneratorGivesTheSamePinsOnEveryRun) {
  for (const DirectionCase& c : kDirectionCases) {
    SCOPED_TRACE(c.name);
    // Reset per case so each direction starts the generator from the same state and the sum and
    // count below cover only its own ten throws.
    game.randSeed = 0;
    game.score = 0;
    game.throwNumber = 0;
    std::vector<int> pins;
    for (int i = 0; i < 10; ++i) {
      (game.*c.throwOnce)();
      pins.push_back(game.pins);
    }
    EXPECT_EQ(pins, c.firstTen);
    // Score is the plain sum of pins: for left, 9+7+4+5+0+4+7+3+5+3 = 47.
    EXPECT_EQ(game.score, std::accumulate(pins.begin(), pins.end(), 0));
    EXPECT_EQ(game.throwNumber, 10);
  }
}

TEST_F(ThrowsTest, RandomBelowStaysInRangeAndFractionBelowOne) {
  // Starts from the largest 32-bit seed; every one of 1000 draws must stay within [0, 11) and [0,
  // 1).
  game.randSeed = 0xFFFFFFFFu;
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LT(game.RandomBelow(11), 11u);
    const double fraction = game.RandomFraction();
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
  }
}

// The events expected after the throw-1 prompt for one arrow key.
struct ThrowHeard {
  uint8_t arrow;
  std::vector<std::string> events;
};

TEST_F(ThrowsTest, OneThrowIsHeardAndBeepedInOrder) {
  // The beeps grow with the direction: one for Left, two for Down, three for Right, four for Up.
  // Each pin count is the first entry of that direction's list, because the seed is reset to 0.
  const std::vector<ThrowHeard> cases{
      {Left, Join({kShortBeep, {"phrase_throw_left [SETA \xC0 ESQUERDA]", "phrase_pins_9 [9 pontos]"}})},
      {Down, Join({kShortBeep, kShortBeep,
                   {"phrase_throw_middle [SETA ABAIXO]", "phrase_pins_2 [2 PONTOS]"}})},
      {Right, Join({kShortBeep, kShortBeep, kShortBeep,
                    {"phrase_throw_right [SETA \xC0 DIREITA]", "phrase_pins_3 [3 PONTOS]"}})},
      {Up, Join({kShortBeep, kShortBeep, kShortBeep, kShortBeep,
                 {"phrase_throw_right [SETA ACIMA]", "phrase_pins_7 [7 PONTOS]"}})},
  };
  for (const ThrowHeard& c : cases) {
    SCOPED_TRACE(c.arrow);
    game.randSeed = 0;
    game.score = 0;
    // ThrowPrompt(1) acts only while throwNumber is 1; a throw moves it to 2.
    game.throwNumber = 1;
    // Only events added after this point belong to this case.
    const size_t before = platform.Events().size();
    Press(c.arrow);

    game.ThrowPrompt(1);

    const std::vector<std::string> events = platform.Events();
    std::vector<std::string> expected{"phrase_throw_1 [PRIMEIRO LANCE]"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
              expected);
    EXPECT_EQ(game.throwNumber, 2);
    // With score reset to 0, one throw leaves score equal to that throw's pins.
    EXPECT_EQ(game.score, game.pins);
  }
}

TEST_F(ThrowsTest, NoPinsShowsZeroAndLeavesTheScore) {
  // The fifth left throw from the fixture's start gives 0 pins, spoken as phrase_digit_0 instead
  // of a pins phrase.
  for (int i = 0; i < 4; ++i) game.ThrowLeft();  // 9, 7, 4, 5
  const size_t before = platform.Events().size();

  game.ThrowLeft();

  const std::vector<std::string> events = platform.Events();
  const std::vector<std::string> expected = Join(
      {kShortBeep, {"phrase_throw_left [SETA \xC0 ESQUERDA]", "phrase_digit_0 [0]"}});
  EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
            expected);
  // 9 + 7 + 4 + 5 = 25, unchanged by the zero throw; throwNumber still counts it.
  EXPECT_EQ(game.score, 25);
  EXPECT_EQ(game.throwNumber, 5);
}

// Plays prompts for throw 1 until it is used up (or the keys run out).
void PromptUntilThrown(Game& game) {
  // Bounded at ten prompts so a script without a throwing key cannot loop forever; stops once
  // throwNumber leaves 1.
  game.throwNumber = 1;
  for (int prompts = 0; prompts < 10 && game.throwNumber == 1; ++prompts) game.ThrowPrompt(1);
}

TEST_F(ThrowsTest, HelpAndScoreAtThePromptLeaveTheThrowAlone) {
  // F1 gives help and F12 speaks the score (0 here); each is followed by a fresh throw-1 prompt,
  // and only Left throws.
  Press(F1);
  Press(F12);
  Press(Left);

  PromptUntilThrown(game);

  const std::vector<std::string> expected = Join({
      {"phrase_throw_1 [PRIMEIRO LANCE]", "phrase_help [AJUDA]"},
      {"phrase_throw_1 [PRIMEIRO LANCE]", "phrase_digit_0 [0]", "phrase_points [0]"},
      {"phrase_throw_1 [PRIMEIRO LANCE]"},
      kShortBeep,
      {"phrase_throw_left [SETA \xC0 ESQUERDA]", "phrase_pins_9 [9 pontos]"},
  });
  EXPECT_EQ(platform.Events(), expected);
  EXPECT_EQ(game.score, 9);

  // A new Game making one left throw must end at the same seed, so help and score drew nothing
  // from the generator.
  Game fresh(console);
  fresh.ThrowLeft();
  EXPECT_EQ(game.randSeed, fresh.randSeed);
}

// Keys typed around an arrow at the prompt, and the throw phrase, pins and number of throw-1
// prompts expected.
struct PairCase {
  const char* typed;  // before the arrow
  uint8_t arrow;
  const char* after;  // typed after the arrow
  std::string thrown;
  int pins;
  int prompts;
};

TEST_F(ThrowsTest, TheSecondCodeOfEachPairDecides) {
  const std::vector<PairCase> cases{
      // Two typed capitals make a pair of their own.
      {"KK", 0, "", "phrase_throw_left", 9, 1},
      // 'x' and the arrow's 0 waste a prompt; the arrow's K then pairs with
      // the next key, which decides.
      {"x", Left, "P", "phrase_throw_middle", 2, 2},
      {"x", Left, "K", "phrase_throw_left", 9, 2},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + "/" + c.after);
    game.randSeed = 0;
    game.score = 0;
    const size_t before = platform.Heard().size();
    Type(c.typed);
    if (c.arrow != 0) Press(c.arrow);
    if (*c.after != '\0') Type(c.after);

    PromptUntilThrown(game);

    const std::vector<std::string> heard = platform.Heard();
    const std::vector<std::string> mine(heard.begin() + static_cast<long>(before), heard.end());
    // Counts the prompts heard in this case only, from the slice after before.
    EXPECT_EQ(std::count(mine.begin(), mine.end(), "phrase_throw_1"), c.prompts);
    ASSERT_GE(mine.size(), 2u);
    // The throw's phrase is second to last, the pins phrase being last.
    EXPECT_EQ(mine[mine.size() - 2], c.thrown);
    EXPECT_EQ(game.pins, c.pins);
    EXPECT_EQ(game.throwNumber, 2);
  }
}

struct PhaseCase {
  int phase;
  int32_t score;
  std::vector<std::string> events;
};

// Phase 1 is only announced. Later phases first speak the score twice, each time followed by a
// beep and a 500 ms sleep. In every case savedScore takes the score.
TEST_F(ThrowsTest, PhasesFromTheSecondOnStartWithTheScoreTwice) {
  const std::vector<std::string> spoken21{"phrase_tens_20 [PONTOS]", "phrase_and [PONTOS]",
                                          "phrase_digit_1 [1]", "phrase_points [1]"};
  const std::vector<std::string> spoken40{"phrase_tens_40 [PONTOS]", "phrase_points [PONTOS]"};
  const std::vector<PhaseCase> cases{
      {1, 0, {"phrase_phase_1 [PRIMEIRA FASE]"}},
      {2, 21,
       Join({spoken21, kShortBeep, {"sleep 500"}, spoken21, kShortBeep, {"sleep 500"},
             {"phrase_phase_2 [1SEGUNDA FASE]"}})},
      {10, 40,
       Join({spoken40, kShortBeep, {"sleep 500"}, spoken40, kShortBeep, {"sleep 500"},
             {"phrase_phase_10 [PONTOSD\xC9" "CIMA FASE]"}})},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.phase);
    game.score = c.score;
    const size_t before = platform.Events().size();
    game.AnnouncePhase(c.phase);
    const std::vector<std::string> events = platform.Events();
    EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<long>(before), events.end()),
              c.events);
    EXPECT_EQ(game.savedScore, c.score);
  }
}

// Each direction runs in its own directory, platform, console and Game, so no fixture state
// reaches the whole game.
TEST_F(ThrowsTest, AWholeGameInOneDirectionScoresAsAlwaysAndIsSaved) {
  for (const DirectionCase& c : kDirectionCases) {
    SCOPED_TRACE(c.name);
    testing::TemporaryDirectory own;
    testing::ListeningPlatform fresh;
    console::Console freshConsole(fresh);
    Game freshGame(freshConsole);
    // Each scripted key lands kPressGap after the one before it.
    uint64_t at = kPressGap;
    auto script = [&](const platform::KeyScript& keys) {
      fresh.Script(keys);
      at += kPressGap;
    };
    // Return, then 100 presses of the arrow, then 's', a name ended by Return, and 'n'.
    script(platform::TypeText("\r", at));
    for (int i = 0; i < 100; ++i) script(platform::PressKey(c.arrow, 0, at));
    script(platform::TypeText("s", at));
    script(platform::TypeText("JOGADOR\r", at));
    script(platform::TypeText("n", at));

    freshGame.Run();

    EXPECT_EQ(freshGame.score, c.firstGame);
    EXPECT_EQ(freshGame.savedScore, c.firstGame);
    // After two fixed lines, result.txt holds the typed name and the final score, separated by
    // "//" and ended by CRLF.
    EXPECT_EQ(testing::ReadFile(own.Path() / "result.txt"),
              "9//3//2009//\r\n14//5//\r\nJOGADOR//" + std::to_string(c.firstGame) + "//\r\n");
    const std::vector<std::string> heard = fresh.Heard();
    // The direction's phrase is heard once per throw, 100 times.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), c.phrase), 100);
  }
}

}  // namespace
}  // namespace pinorama::game
