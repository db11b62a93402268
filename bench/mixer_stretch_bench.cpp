// The SDL mixer with the speech tempo set: the time from a play request
// (the span handed to the mixer) to the first period of stretched sound,
// against the device period (512 frames at 22050 Hz, 23.2 ms), and the cost
// of a whole stretched phrase per period.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/speech_rate.h"

namespace {

using pinorama::platform::audio::ClipSource;
using pinorama::platform::audio::Mixer;
using pinorama::platform::audio::OutputFormat;
using pinorama::platform::audio::PcmClip;

constexpr int kRate = pinorama::platform::audio::kSpeechFileSampleRate;
constexpr size_t kPeriod = 512;

// A one-second phrase: a vowel-like buzz.
PcmClip Phrase() {
  std::vector<int16_t> samples(kRate);
  double phase = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    phase += 2 * std::numbers::pi * 130 / kRate;
    double value = 0;
    for (int harmonic = 1; harmonic <= 12; ++harmonic) value += std::sin(harmonic * phase) / harmonic;
    samples[i] = static_cast<int16_t>(6000 * value);
  }
  PcmClip clip;
  clip.format = pinorama::platform::audio::SampleFormat::S16;
  clip.channels = 1;
  clip.rate = kRate;
  clip.bytes.resize(samples.size() * sizeof(int16_t));
  std::memcpy(clip.bytes.data(), samples.data(), clip.bytes.size());
  return clip;
}

// Handing the span over and mixing the first period: what stands between a
// play request and its first sound beyond the device's own schedule.
void BM_FirstPeriod(benchmark::State& state) {
  const PcmClip phrase = Phrase();
  Mixer mixer(OutputFormat{kRate, 1});
  mixer.ApplySettings(static_cast<int>(state.range(0)), 100, 100);
  std::vector<float> out(kPeriod);
  for (auto _ : state) {
    mixer.ReplaceSpeech(ClipSource::Create(phrase, false, mixer.Output()));
    mixer.Mix(out.data(), kPeriod);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["period_ms"] = 1000.0 * kPeriod / kRate;
}
BENCHMARK(BM_FirstPeriod)->Arg(100)->Arg(150)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

// A whole phrase, period by period.
void BM_WholePhrase(benchmark::State& state) {
  const PcmClip phrase = Phrase();
  Mixer mixer(OutputFormat{kRate, 1});
  mixer.ApplySettings(static_cast<int>(state.range(0)), 100, 100);
  std::vector<float> out(kPeriod);
  size_t periods = 0;
  for (auto _ : state) {
    mixer.ReplaceSpeech(ClipSource::Create(phrase, false, mixer.Output()));
    while (!mixer.Mix(out.data(), kPeriod).speechHeard) ++periods;
  }
  // Seconds of CPU per period, printed with an SI prefix (u = microseconds).
  state.counters["per_period"] = benchmark::Counter(
      static_cast<double>(periods), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholePhrase)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
