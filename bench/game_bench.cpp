// A whole game on the headless platform: Enter at the menu, a hundred throws
// to the left, no save, no second game.  The platform's clock is virtual, so
// this is the program's own work for a game: screen, key codes, speech
// commands, tones and the generator.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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

}  // namespace

BENCHMARK_MAIN();
