// The [PINORAMA] settings in whole runs on the headless platform.
// INTERROMPER: keys cut phrases short and skip the ones that would start
// while a key waits; the game itself goes exactly as without it.
// VELOCIDADE: every phrase takes span / tempo on the platform's clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "game/game.h"
#include "platform/headless/keyboard_script.h"
#include "tests/game/game_fixture.h"
#include "tests/speech/listening_platform.h"

namespace pinorama::game {
namespace {

using platform::KeyScript;

// How long into a phrase the player answers.
constexpr uint64_t kAnswerDelayMs = 120;

// A player who answers each prompt a moment after the game starts talking:
// the next answer is sent kAnswerDelayMs after the first phrase that starts
// once the previous answer has been taken, or at once when the game waits
// in silence.  So at most one answer is ever outstanding, and the answers
// reach the same points of the game whether or not keys cut speech.
class PromptPlayer : public testing::ListeningPlatform {
 public:
  using ListeningPlatform::ListeningPlatform;

  std::deque<KeyScript> answers;
  std::set<uint64_t> answerTimes;
  // The screen each time it changed, as the player could have read it.
  std::vector<std::string> screens;

  unsigned SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) override {
    if (std::string(command).starts_with("play") && Idle()) SendNextAnswer(Now() + kAnswerDelayMs);
    return ListeningPlatform::SendSpeechCommand(command, reply, replyCapacity);
  }
  void WaitForMessage() override {
    if (Idle()) SendNextAnswer(Now());
    ListeningPlatform::WaitForMessage();
  }
  void EndDraw() override {
    ListeningPlatform::EndDraw();
    NoteScreen();
  }
  void EndRepaint() override {
    ListeningPlatform::EndRepaint();
    NoteScreen();
  }

 private:
  bool Idle() const {
    return !ScriptPending() && !HasQueuedMessage() && watched != nullptr &&
           watched->KeyCount == 0 && watched->Braille.ChordKeysDown == 0;
  }
  void SendNextAnswer(uint64_t atMs) {
    if (answers.empty()) return;
    KeyScript answer = answers.front();
    answers.pop_front();
    for (platform::ScriptedMessage& message : answer) message.atMs = atMs;
    answerTimes.insert(atMs);
    Script(answer);
  }
  void NoteScreen() {
    if (watched == nullptr) return;
    std::string screen = testing::ScreenText(*watched);
    if (screens.empty() || screens.back() != screen) screens.push_back(std::move(screen));
  }
};

struct Outcome {
  std::optional<int> exitCode;
  int32_t score = 0;
  std::optional<std::string> results;
  std::vector<std::string> screens;
  std::vector<platform::SpanPlayed> spans;
  std::set<uint64_t> answerTimes;
  uint64_t endMs = 0;
};

std::deque<KeyScript> WholeGameAnswers() {
  std::deque<KeyScript> answers{platform::TypeText("\r")};
  const uint8_t arrows[] = {platform::vk::Left, platform::vk::Right, platform::vk::Down,
                            platform::vk::Up};
  for (int i = 0; i < 100; ++i) {
    answers.push_back(platform::PressKey(arrows[static_cast<size_t>(i * 7 % 4)]));
    // The score asked for and the help, which take a throw's key but no throw.
    if (i == 30) answers.push_back(platform::PressKey(platform::vk::F12));
    if (i == 60) answers.push_back(platform::PressKey(platform::vk::F1));
  }
  answers.push_back(platform::TypeText("s"));
  answers.push_back(platform::TypeText("ANA\r"));
  answers.push_back(platform::TypeText("n"));
  return answers;
}

Outcome PlayWholeGame(std::optional<std::string> settings) {
  testing::TemporaryDirectory directory;
  platform::HeadlessOptions options;
  options.settings = std::move(settings);
  PromptPlayer player(options);
  console::Console console(player);
  player.watched = &console;
  Game game(console);
  player.answers = WholeGameAnswers();

  Outcome outcome;
  try {
    game.Run();
    outcome.exitCode = 0;
  } catch (const console::ProgramExit& exit) {
    outcome.exitCode = exit.code;
  } catch (const platform::ScriptExhausted&) {
  }
  console.ConsoleAtExit();
  outcome.score = game.score;
  outcome.results = testing::ReadFile(directory.Path() / "result.txt");
  outcome.screens = player.screens;
  outcome.spans = player.Spans();
  outcome.answerTimes = player.answerTimes;
  outcome.endMs = player.Now();
  return outcome;
}

TEST(KeyCutsSpeechTest, AWholeGameEndsTheSameWithEveryPhraseAfterAKeyCutAtTheKey) {
  const Outcome waiting = PlayWholeGame(std::nullopt);
  const Outcome cutting = PlayWholeGame("[PINORAMA]\nINTERROMPER=S\n");

  ASSERT_EQ(waiting.exitCode, 0);
  ASSERT_EQ(cutting.exitCode, 0);
  EXPECT_EQ(cutting.score, waiting.score);
  ASSERT_TRUE(waiting.results.has_value());
  EXPECT_EQ(cutting.results, waiting.results);
  EXPECT_EQ(cutting.screens, waiting.screens);

  // Without the setting every phrase plays to its end.
  for (const platform::SpanPlayed& span : waiting.spans) EXPECT_FALSE(span.cut);

  // With it, each answer arrives during a phrase, which stops at the
  // answer's time; the phrases that would have followed before the game
  // took the answer are not played at all.
  ASSERT_FALSE(cutting.spans.empty());
  for (const platform::SpanPlayed& span : cutting.spans) {
    EXPECT_TRUE(span.cut) << span.from << " at " << span.startMs;
    EXPECT_EQ(span.endMs, span.startMs + kAnswerDelayMs);
    EXPECT_TRUE(cutting.answerTimes.contains(span.endMs)) << span.endMs;
  }
  EXPECT_LT(cutting.spans.size(), waiting.spans.size());
  EXPECT_LT(cutting.endMs, waiting.endMs / 2);
}

TEST(KeyCutsSpeechTest, AChordKeyAndTheModeSwitchCutAPhrase) {
  struct Case {
    const char* name;
    KeyScript keys;
  };
  const std::vector<Case> cases{
      // Dot 1 of the chord keyboard, held and released later.
      {"chord key", platform::KeyDown('F', 0, 500) + platform::KeyUp('F', 0, 900)},
      // Alt+Ctrl+F11 switches the chord keyboard on; the first key-down
      // (Ctrl) is what arrives.
      {"mode switch", platform::PressKey(platform::vk::F11, platform::kModCtrl | platform::kModAlt, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HeadlessOptions options;
    options.settings = "[PINORAMA]\nINTERROMPER=S\n[BRAILLE]\nMODO=1\n";
    testing::ListeningPlatform player(options);
    console::Console console(player);
    player.watched = &console;
    Game game(console);
    player.Script(c.keys);
    try {
      game.ShowTitle();
    } catch (const platform::ScriptExhausted&) {
    }
    ASSERT_FALSE(player.Spans().empty());
    const platform::SpanPlayed& first = player.Spans().front();
    EXPECT_TRUE(first.cut);
    EXPECT_EQ(first.endMs, 500u);
  }
}

TEST(SpeechTempoTest, TheSettingsReachThePlatformAndSpeedEveryPhrase) {
  uint64_t normalMs = 0;
  for (const int tempo : {100, 200}) {
    platform::HeadlessOptions options;
    options.settings = "[PINORAMA]\nVELOCIDADE=" + std::to_string(tempo) + "\nVOLUMESONS=30\n";
    testing::ListeningPlatform player(options);
    console::Console console(player);
    Game game(console);
    game.ShowTitle();
    EXPECT_EQ(player.AppliedSoundSettings(), (platform::SoundSettings{false, tempo, 100, 30}));
    ASSERT_EQ(player.Spans().size(), 4u);
    if (tempo == 100) {
      normalMs = player.Now();
    } else {
      EXPECT_NEAR(static_cast<double>(player.Now()), static_cast<double>(normalMs) / 2.0, 4.0);
    }
  }
}

}  // namespace
}  // namespace pinorama::game
