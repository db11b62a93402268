// How long after a play request its first sample is handed to the audio
// device, on SDL's dummy driver (paced like a real device, no sound card).
//
// A tone played without kSndAsync returns from PlayWaveImage in the very
// callback that hands its last sample to the device; a one-sample tone so
// times its own first sample, and, when it follows a play command, the
// callback that started the span.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/speech_rate.h"
#include "platform/platform.h"
#include "platform/sdl_audio/sdl_audio.h"
#include "tests/support/sleeping_pump.h"
#include "tests/support/wave_files.h"

namespace {

using pinorama::platform::kSndMemory;
using pinorama::platform::SdlAudio;
using Clock = std::chrono::steady_clock;

// The device period: 512 frames at the speech file's rate.
constexpr double kPeriodSeconds = 512.0 / pinorama::platform::audio::kSpeechFileSampleRate;

std::vector<uint8_t> OneSampleWave() {
  std::vector<uint8_t> image = {'R', 'I', 'F', 'F', 37, 0, 0, 0, 'W', 'A', 'V', 'E',
                                'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0,
                                'd', 'a', 't', 'a', 1, 0, 0, 0, 160};
  return image;
}

class Environment {
 public:
  Environment() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "pinorama-bench-XXXXXX");
    dir_ = mkdtemp(pattern.data());
    pinorama::platform::testing::WriteTestWav(dir_ / "speech.wav", pinorama::platform::audio::kSpeechFileSampleRate);
  }
  ~Environment() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  pinorama::platform::testing::SleepingPump& Pump() { return pump_; }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  pinorama::platform::testing::SleepingPump pump_;
  std::filesystem::path dir_;
};

// Idle for a while, so that the next request meets a paused device at a
// random point of its period.
void IdleRandomly(std::mt19937& random) {
  SDL_Delay(std::uniform_int_distribution<Uint32>(5, 40)(random));
}

struct Latencies {
  double total = 0;
  double longest = 0;
  void Add(double seconds) {
    total += seconds;
    longest = std::max(longest, seconds);
  }
  // Mean and worst case in device periods.
  void Report(benchmark::State& state) const {
    state.counters["mean_periods"] =
        total / kPeriodSeconds / static_cast<double>(state.iterations());
    state.counters["max_periods"] = longest / kPeriodSeconds;
  }
};

void BM_ToneFirstSample(benchmark::State& state) {
  Environment environment;
  SdlAudio audio(environment.Pump(), environment.Pump(), {environment.Dir()});
  const std::vector<uint8_t> wave = OneSampleWave();
  audio.PlayWaveImage(wave.data(), kSndMemory);  // opens the device
  std::mt19937 random(1);
  Latencies latencies;
  for (auto _ : state) {
    state.PauseTiming();
    IdleRandomly(random);
    state.ResumeTiming();
    const auto start = Clock::now();
    if (!audio.PlayWaveImage(wave.data(), kSndMemory)) state.SkipWithError("no device");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    latencies.Add(seconds);
  }
  latencies.Report(state);
}

void BM_SpeechFirstSample(benchmark::State& state) {
  Environment environment;
  SdlAudio audio(environment.Pump(), environment.Pump(), {environment.Dir()});
  const std::vector<uint8_t> wave = OneSampleWave();
  audio.PlayWaveImage(wave.data(), kSndMemory);  // opens the device
  std::mt19937 random(2);
  Latencies latencies;
  for (auto _ : state) {
    state.PauseTiming();
    audio.SendCommand("open speech.wav type waveaudio alias b", nullptr, 0);
    audio.SendCommand("set b time format samples", nullptr, 0);
    IdleRandomly(random);
    state.ResumeTiming();
    const auto start = Clock::now();
    // Without "wait", so that the first sample can be timed meanwhile.
    if (audio.SendCommand("play b from 0 to 2205", nullptr, 0) != 0) {
      state.SkipWithError("play refused");
    }
    // Returns from the callback that handed out the span's first sample.
    audio.PlayWaveImage(wave.data(), kSndMemory);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    latencies.Add(seconds);
    state.PauseTiming();
    SDL_Event event;
    while (audio.SpeechPlaying()) SDL_WaitEventTimeout(&event, 100);
    audio.SendCommand("close b", nullptr, 0);
    state.ResumeTiming();
  }
  latencies.Report(state);
}

BENCHMARK(BM_ToneFirstSample)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeechFirstSample)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
