// How long from a key's bytes arriving from a terminal to the first sample
// of the tone it starts: the wait on the terminal waking, ncurses reading
// and decoding the sequence, its window messages and key codes, the
// console's StartTone and the audio device's next callback.  The terminal
// is a pipe read as xterm-256color; SDL's dummy audio driver is paced like
// a real device.  The tone's first sample is caught as in key_tone_bench:
// a one-sample wave played without kSndAsync right after StartTone returns
// from the callback that would have handed out the tone's first sample.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/one_sample_wave.h"
#include "console/console.h"
#include "platform/audio/speech_rate.h"
#include "platform/terminal/terminal_platform_impl.h"

namespace {

using namespace pinorama;
using Clock = std::chrono::steady_clock;

// The device period: 512 frames at the speech file's rate.
constexpr double kPeriodSeconds = 512.0 / pinorama::platform::audio::kSpeechFileSampleRate;

// range(0) = 1: the device was let go, as after a wait of over a second.
void BM_TerminalKeyToToneFirstSample(benchmark::State& state) {
  const bool coldDevice = state.range(0) != 0;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  int fds[2];
  if (pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  FILE* keyboard = fdopen(fds[0], "r");
  FILE* screen = std::fopen("/dev/null", "w");
  std::string error;
  auto curses = platform::CursesScreen::OpenOn("xterm-256color", screen, keyboard, error);
  if (!curses) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    platform::TerminalPlatform terminal(std::make_unique<platform::SignalPipe>(),
                                        std::move(curses));
    console::Console console(terminal);
    console.ClearScreen();
    if (!terminal.PlayWaveImage(OneSampleWave().data(), platform::kSndMemory)) {
      state.SkipWithError("no audio device");
      return;
    }
    std::mt19937 random(3);
    double total = 0, longest = 0, toStartTone = 0;
    const std::string left = "\x1bOD";  // xterm's Left in keypad mode
    for (auto _ : state) {
      state.PauseTiming();
      std::this_thread::sleep_for(
          std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 40)(random)));
      if (coldDevice) terminal.ReleaseIdleAudio();
      state.ResumeTiming();
      const auto start = Clock::now();
      if (write(fds[1], left.data(), left.size()) != static_cast<ssize_t>(left.size())) {
        state.SkipWithError("the key could not be written");
        break;
      }
      const uint8_t lead = console.WaitKey();
      const uint8_t code = console.WaitKey();
      if (lead != 0 || code != 75) state.SkipWithError("the key was not translated as Left");
      console.StartTone(440);
      const auto toneStarted = Clock::now();
      terminal.PlayWaveImage(OneSampleWave().data(), platform::kSndMemory);
      const auto heard = Clock::now();

      const double seconds = std::chrono::duration<double>(heard - start).count();
      state.SetIterationTime(seconds);
      total += seconds;
      longest = std::max(longest, seconds);
      toStartTone += std::chrono::duration<double>(toneStarted - start).count();
      state.PauseTiming();
      console.StopTone();
      state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["mean_periods"] = total / kPeriodSeconds / n;
    state.counters["max_periods"] = longest / kPeriodSeconds;
    state.counters["key_to_StartTone_us"] = toStartTone / n * 1e6;
    console.ConsoleAtExit();
  }
  std::fclose(keyboard);
  std::fclose(screen);
  close(fds[1]);
}

BENCHMARK(BM_TerminalKeyToToneFirstSample)
    ->ArgName("cold_device")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
