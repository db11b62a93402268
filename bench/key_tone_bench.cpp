// How long from a key press to the first sample of the tone it starts: the
// SDL key event, its translation into window messages and key codes, the
// console's StartTone and the audio device's next callback.  SDL's
// off-screen video and dummy audio drivers (paced like a real device).
//
// The looping tone gives no sign of its first sample, so right after
// StartTone a one-sample wave is played without kSndAsync: it replaces the
// tone before the device's next callback (microseconds later, against a
// 23 ms period) and returns from the callback that hands it out, the one
// that would have handed out the tone's first sample.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/one_sample_wave.h"
#include "console/console.h"
#include "platform/audio/speech_rate.h"
#include "platform/sdl/sdl_inspect.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using namespace pinorama;
using Clock = std::chrono::steady_clock;

// The device period: 512 frames at the speech file's rate.
constexpr double kPeriodSeconds = 512.0 / pinorama::platform::audio::kSpeechFileSampleRate;

void PushKey(Uint32 type, Uint32 windowId, SDL_Keycode key, SDL_Scancode scancode) {
  SDL_Event event{};
  event.type = type;
  event.key.windowID = windowId;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

// range(0) = 1: the device was let go, as after a wait of over a second,
// and the key's tone opens it again.
void BM_KeyPressToToneFirstSample(benchmark::State& state) {
  const bool coldDevice = state.range(0) != 0;
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<platform::Platform> platform = platform::CreateSdlPlatform(error);
  if (!platform) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    console::Console console(*platform);
    try {
      console.ClearScreen();  // the window
    } catch (const console::ProgramExit&) {
      state.SkipWithError("no window");
      return;
    }
    const Uint32 windowId = SDL_GetWindowID(platform::SdlWindowOf(*platform));
    // Opens the audio device.
    if (!platform->PlayWaveImage(OneSampleWave().data(), platform::kSndMemory)) {
      state.SkipWithError("no audio device");
      return;
    }

    std::mt19937 random(3);
    double total = 0, longest = 0, toStartTone = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // Meet the paused device at a random point of its period.
      SDL_Delay(std::uniform_int_distribution<Uint32>(5, 40)(random));
      if (coldDevice) platform::ReleaseIdleAudio(*platform);
      state.ResumeTiming();
      const auto start = Clock::now();
      PushKey(SDL_KEYDOWN, windowId, SDLK_LEFT, SDL_SCANCODE_LEFT);
      const uint8_t lead = console.WaitKey();
      const uint8_t code = console.WaitKey();
      if (lead != 0 || code != 75) state.SkipWithError("the key was not translated as Left");
      console.StartTone(440);
      const auto toneStarted = Clock::now();
      platform->PlayWaveImage(OneSampleWave().data(), platform::kSndMemory);
      const auto heard = Clock::now();

      const double seconds = std::chrono::duration<double>(heard - start).count();
      state.SetIterationTime(seconds);
      total += seconds;
      longest = std::max(longest, seconds);
      toStartTone += std::chrono::duration<double>(toneStarted - start).count();

      state.PauseTiming();
      console.StopTone();
      PushKey(SDL_KEYUP, windowId, SDLK_LEFT, SDL_SCANCODE_LEFT);
      console.KeyWaiting();
      state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["mean_periods"] = total / kPeriodSeconds / n;
    state.counters["max_periods"] = longest / kPeriodSeconds;
    state.counters["key_to_StartTone_us"] = toStartTone / n * 1e6;
    console.ConsoleAtExit();
  }
}

BENCHMARK(BM_KeyPressToToneFirstSample)
    ->ArgName("cold_device")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
