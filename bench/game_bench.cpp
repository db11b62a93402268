// A whole game on the headless platform: Enter at the menu, a hundred throws
// to the left, no save, no second game.  The platform's clock is virtual, so
// this is the program's own work for a game: screen, key codes, speech
// commands, tones and the generator.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "game/game.h"
#include "game/program.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/keyboard_script.h"

namespace {

using namespace pinorama;

// The results file lives in the current directory: run in an empty one.
class WorkingDirectory {
 public:
  WorkingDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pinorama-bench-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~WorkingDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Each press far enough after the last that the game is waiting for it.
platform::KeyScript WholeGameKeys() {
  constexpr uint64_t kGapMs = 1'000'000;
  uint64_t at = kGapMs;
  platform::KeyScript keys = platform::TypeText("\r", at);
  for (int i = 0; i < 100; ++i) keys = keys + platform::PressKey(platform::vk::Left, 0, at += kGapMs);
  keys = keys + platform::TypeText("n", at += kGapMs);  // no save
  keys = keys + platform::TypeText("n", at += kGapMs);  // no second game
  return keys;
}

void BM_WholeGame(benchmark::State& state) {
  WorkingDirectory directory;
  const platform::KeyScript keys = WholeGameKeys();
  uint64_t spans = 0;
  for (auto _ : state) {
    platform::HeadlessPlatform platform;
    platform.Script(keys);
    if (game::RunPinorama(platform) != 0) state.SkipWithError("the game did not end normally");
    spans += platform.Spans().size();
  }
  state.counters["phrases_per_game"] =
      static_cast<double>(spans) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

// The minutes a player spends on a whole game (Enter, a hundred throws, no
// save, no second game) when playing as fast as the speech allows, read off
// the virtual clock: the phrases at the speech tempo, the tones and pauses.
// How the player answers:
//   0 waits for the phrases and answers the moment the game waits;
//   1 answers 300 ms into the first phrase after the last answer was taken
//     (INTERROMPER=S), so cuts every phrase it can;
//   2 cuts only the prompts (the title, the throw prompts, the questions)
//     300 ms in, and hears every result, score and phase announcement.
enum Answering { kAfterSpeech, kCutEverything, kCutPrompts };

class QuickPlayer : public platform::HeadlessPlatform {
 public:
  QuickPlayer(platform::HeadlessOptions options, Answering answering)
      : HeadlessPlatform(std::move(options)), answering_(answering) {
    answers_.push_back(platform::TypeText("\r"));
    for (int i = 0; i < 100; ++i) answers_.push_back(platform::PressKey(platform::vk::Left));
    answers_.push_back(platform::TypeText("n"));
    answers_.push_back(platform::TypeText("n"));
  }
  const console::Console* watched = nullptr;

  unsigned SendSpeechCommand(const char* command, char* reply, unsigned capacity) override {
    long from = 0, to = 0;
    if (answering_ != kAfterSpeech && Idle() &&
        std::sscanf(command, "play meusom from %ld to %ld", &from, &to) == 2 &&
        (answering_ == kCutEverything || IsPrompt(from))) {
      Answer(Now() + kReactionMs);
    }
    return HeadlessPlatform::SendSpeechCommand(command, reply, capacity);
  }
  void WaitForMessage() override {
    if (Idle()) Answer(Now());
    HeadlessPlatform::WaitForMessage();
  }

 private:
  static constexpr uint64_t kReactionMs = 300;

  static bool IsPrompt(long from) {
    const auto starts = [from](const speech::Phrase& phrase) {
      return std::stol(std::string(phrase.start)) == from;
    };
    if (starts(speech::phrase_title_1) || starts(speech::phrase_save_prompt) ||
        starts(speech::phrase_play_again)) {
      return true;
    }
    for (const speech::Phrase& phrase : speech::kThrowPhrases) {
      if (starts(phrase)) return true;
    }
    return false;
  }
  bool Idle() const {
    return !ScriptPending() && !HasQueuedMessage() && watched != nullptr && watched->KeyCount == 0;
  }
  void Answer(uint64_t atMs) {
    if (answers_.empty()) return;
    platform::KeyScript answer = answers_.front();
    answers_.pop_front();
    for (platform::ScriptedMessage& message : answer) message.atMs = atMs;
    Script(answer);
  }

  Answering answering_;
  std::deque<platform::KeyScript> answers_;
};

void BM_MinutesPerGame(benchmark::State& state) {
  WorkingDirectory directory;
  const auto tempo = state.range(0);
  const auto answering = static_cast<Answering>(state.range(1));
  double minutes = 0;
  for (auto _ : state) {
    platform::HeadlessOptions options;
    options.settings = "[PINORAMA]\nVELOCIDADE=" + std::to_string(tempo) +
                       (answering == kAfterSpeech ? "\n" : "\nINTERROMPER=S\n");
    QuickPlayer player(options, answering);
    console::Console console(player);
    player.watched = &console;
    game::Game game(console);
    try {
      game.Run();
    } catch (const platform::ScriptExhausted&) {
      state.SkipWithError("the game waited for more keys");
    }
    console.ConsoleAtExit();
    minutes = static_cast<double>(player.Now()) / 60000.0;
  }
  state.counters["minutes"] = minutes;
}

BENCHMARK(BM_MinutesPerGame)
    ->ArgNames({"tempo", "answering"})
    ->ArgsProduct({{100, 200}, {kAfterSpeech, kCutEverything, kCutPrompts}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
