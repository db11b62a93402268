// The [PINORAMA] settings in whole runs on the headless platform.
// INTERROMPER: keys cut phrases short and skip the ones that would start
// while a key waits; the game itself goes exactly as without it.
// VELOCIDADE: every phrase takes span / tempo on the platform's clock.
// VOZ=LEITOR: the same phrases are said as text by the speech service.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "game/game.h"
#include "platform/headless/keyboard_script.h"
#include "tests/game/game_fixture.h"
#include "speech/phrase_texts.h"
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
  // Off: each answer only once the game waits for a key, after its phrases.
  bool answersDuringSpeech = true;
  std::set<uint64_t> answerTimes;
  // The screen each time it changed, as the player could have read it.
  std::vector<std::string> screens;

  unsigned SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) override {
    if (answersDuringSpeech && std::string(command).starts_with("play") && Idle()) {
      SendNextAnswer(Now() + kAnswerDelayMs);
    }
    return ListeningPlatform::SendSpeechCommand(command, reply, replyCapacity);
  }
  // Said by the player's speech service (VOZ=LEITOR), each heard to its end.
  std::vector<std::string> said;
  std::optional<platform::SpeechWaitEnd> SayPhraseText(std::string_view text) override {
    said.emplace_back(text);
    return platform::SpeechWaitEnd::Heard;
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
  std::vector<std::string> said;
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

Outcome PlayWholeGame(std::optional<std::string> settings, bool answersDuringSpeech = true,
                      std::deque<KeyScript> answers = WholeGameAnswers()) {
  testing::TemporaryDirectory directory;
  platform::HeadlessOptions options;
  options.settings = std::move(settings);
  PromptPlayer player(options);
  console::Console console(player);
  player.watched = &console;
  Game game(console);
  player.answers = std::move(answers);
  player.answersDuringSpeech = answersDuringSpeech;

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
  outcome.said = player.said;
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

// The words of the phrases played, a score's parts (up to "pontos") as one
// sentence, as the speech service is given them.
std::vector<std::string> WordsOf(const std::vector<platform::SpanPlayed>& spans) {
  const auto phraseNamed = [](const std::string& name) {
    for (const speech::Phrase& phrase : speech::kAllPhrases) {
      if (phrase.name == name) return phrase;
    }
    ADD_FAILURE() << "no phrase " << name;
    return speech::Phrase{};
  };
  const auto isNumberWord = [](const std::string& name) {
    for (const char* prefix : {"phrase_digit_", "phrase_teen_", "phrase_tens_", "phrase_hundred"}) {
      if (name.starts_with(prefix)) return true;
    }
    return name == "phrase_and" || name == "phrase_thousand";
  };
  std::vector<std::string> words;
  std::string sentence;
  bool afterDigit = false;
  for (const platform::SpanPlayed& span : spans) {
    const std::string name = testing::PhraseName(span.from, span.to);
    const std::string text = speech::PhraseText(phraseNamed(name));
    if (isNumberWord(name) || (name == "phrase_points" && !sentence.empty())) {
      // A score's digit comes last before "pontos": after one, a number
      // word starts another sentence.
      if (afterDigit && name != "phrase_points") {
        words.push_back(sentence);
        sentence.clear();
      }
      afterDigit = name.starts_with("phrase_digit_");
      sentence += (sentence.empty() ? "" : " ") + text;
      if (name != "phrase_points") continue;
      words.push_back(sentence);
    } else {
      if (!sentence.empty()) words.push_back(sentence);  // a digit said alone
      words.push_back(text);
    }
    sentence.clear();
    afterDigit = false;
  }
  if (!sentence.empty()) words.push_back(sentence);
  return words;
}

// The first phrase where SAID and PLAYED differ, if any, is reported.
void ExpectSameWords(const std::vector<std::string>& said, const std::vector<std::string>& played) {
  const auto [s, p] = std::mismatch(said.begin(), said.end(), played.begin(), played.end());
  EXPECT_TRUE(s == said.end() && p == played.end())
      << "phrase " << (s - said.begin()) << ": said \"" << (s == said.end() ? "(nothing)" : *s)
      << "\", played \"" << (p == played.end() ? "(nothing)" : *p) << "\"";
}

TEST(ServiceVoiceTest, AWholeGameSaysWhatTheOwnVoicePlaysAsText) {
  const Outcome own = PlayWholeGame(std::nullopt, false);
  const Outcome service = PlayWholeGame("[PINORAMA]\nVOZ=LEITOR\n", false);

  ASSERT_EQ(own.exitCode, 0);
  ASSERT_EQ(service.exitCode, 0);
  EXPECT_EQ(service.score, own.score);
  ASSERT_TRUE(own.results.has_value());
  EXPECT_EQ(service.results, own.results);
  EXPECT_TRUE(own.said.empty());
  EXPECT_TRUE(service.spans.empty());
  ExpectSameWords(service.said, WordsOf(own.spans));
  // Scores among them, said whole.
  EXPECT_NE(std::find_if(service.said.begin(), service.said.end(),
                         [](const std::string& s) { return s.ends_with(" pontos"); }),
            service.said.end());
}

// The terminal's whole game through the speech service (tests/e2e) expects
// the phrases of tests/e2e/left_game_said.txt, one a line: those the own
// voice plays in that game, Enter at the menu, a hundred throws to the left,
// the result saved for Ana, no second game.
TEST(ServiceVoiceTest, TheTerminalGamesExpectedPhrasesAreWhatTheOwnVoicePlays) {
  std::deque<KeyScript> answers{platform::TypeText("\r")};
  for (int i = 0; i < 100; ++i) answers.push_back(platform::PressKey(platform::vk::Left));
  answers.push_back(platform::TypeText("s"));
  answers.push_back(platform::TypeText("Ana\r"));
  answers.push_back(platform::TypeText("n"));
  const Outcome own = PlayWholeGame(std::nullopt, false, std::move(answers));
  ASSERT_EQ(own.exitCode, 0);
  EXPECT_EQ(own.score, 497);

  const std::optional<std::string> file =
      testing::ReadFile(std::filesystem::path(PINORAMA_SOURCE_DIR) / "tests/e2e/left_game_said.txt");
  ASSERT_TRUE(file.has_value());
  std::vector<std::string> expected;
  std::istringstream lines(*file);
  for (std::string line; std::getline(lines, line);) expected.push_back(line);
  ExpectSameWords(expected, WordsOf(own.spans));
}

}  // namespace
}  // namespace pinorama::game
