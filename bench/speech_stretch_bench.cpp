// Cost of speech-speed stretching per second of speech, and the time from a
// play request to the first stretched sample. Uses the phrases of the speech
// file when it has been built, else a synthetic voice.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/speech_rate.h"
#include "platform/audio/speech_stretcher.h"

namespace {

using pinorama::audio::AvailableStretchEngines;
using pinorama::audio::SpeechStretcher;
using pinorama::audio::StretchEngineName;

constexpr int kRate = pinorama::platform::audio::kSpeechFileSampleRate;
constexpr size_t kPeriod = 512;

// Argument 0: the engine, as an index into AvailableStretchEngines(); 1: the tempo.
SpeechStretcher MakeStretcher(benchmark::State& state) {
  const auto engine = AvailableStretchEngines()[static_cast<size_t>(state.range(0))];
  state.SetLabel(StretchEngineName(engine));
  return SpeechStretcher(kRate, static_cast<int>(state.range(1)), engine);
}

void EngineAndTempoArguments(benchmark::internal::Benchmark* benchmark) {
  for (size_t engine = 0; engine < AvailableStretchEngines().size(); ++engine) {
    for (const int tempo : {100, 150, 200, 300}) benchmark->Args({static_cast<int64_t>(engine), tempo});
  }
}

// A vowel-like buzz with a gliding pitch, in syllables with short gaps.
std::vector<int16_t> SyntheticVoice(size_t count) {
  std::vector<int16_t> samples(count);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    phase += 2 * std::numbers::pi * (120 + 30 * std::sin(2 * std::numbers::pi * 0.7 * t)) / kRate;
    double value = 0;
    for (int harmonic = 1; harmonic <= 12; ++harmonic) value += std::sin(harmonic * phase) / harmonic;
    const bool gap = std::fmod(t, 0.25) > 0.2;
    samples[i] = gap ? 0 : static_cast<int16_t>(6000 * value);
  }
  return samples;
}

// Twenty seconds of speech.
const std::vector<int16_t>& Speech() {
  static const std::vector<int16_t> speech = [] {
    std::vector<int16_t> samples(20 * kRate);
    SF_INFO info{};
    if (SNDFILE* file = sf_open(PINORAMA_SPEECH_FILE, SFM_READ, &info)) {
      // Past the opening phrases, which are mostly silence.
      sf_seek(file, 1792000, SEEK_SET);
      const sf_count_t got = sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
      sf_close(file);
      if (info.samplerate == kRate && info.channels == 1 && got == static_cast<sf_count_t>(samples.size())) {
        return samples;
      }
    }
    return SyntheticVoice(samples.size());
  }();
  return speech;
}

// The whole span, fed and pulled a device period at a time, as a mixer would.
void BM_StretchSpeech(benchmark::State& state) {
  const auto& speech = Speech();
  SpeechStretcher stretcher = MakeStretcher(state);
  std::vector<int16_t> out(kPeriod);
  for (auto _ : state) {
    stretcher.reset();
    for (size_t at = 0; at < speech.size(); at += kPeriod) {
      stretcher.feed(std::span(speech).subspan(at, std::min(kPeriod, speech.size() - at)));
      while (stretcher.pull(out) > 0) {
      }
    }
    stretcher.flush();
    while (stretcher.pull(out) > 0) {
    }
    benchmark::DoNotOptimize(out.data());
  }
  const double seconds = static_cast<double>(speech.size()) / kRate;
  state.counters["speech_s_per_cpu_s"] =
      benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StretchSpeech)->Apply(EngineAndTempoArguments)->Unit(benchmark::kMillisecond);

// From a play request (a new stretcher) to the first output sample, feeding
// small blocks until output appears.
void BM_FirstOutput(benchmark::State& state) {
  const auto& speech = Speech();
  std::vector<int16_t> out(kPeriod);
  size_t fed = 0;
  for (auto _ : state) {
    SpeechStretcher stretcher = MakeStretcher(state);
    fed = 0;
    while (fed < speech.size()) {
      stretcher.feed(std::span(speech).subspan(fed, 256));
      fed += 256;
      if (stretcher.pull(out) > 0) break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["input_samples"] = static_cast<double>(fed);
}
BENCHMARK(BM_FirstOutput)->Apply(EngineAndTempoArguments)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
