// The player's settings in the mixer: volumes and the speech tempo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace pinorama::platform::audio {
namespace {

constexpr int kSpeechRate = 22050;
constexpr size_t kPeriod = 512;

PcmClip S16Clip(const std::vector<int16_t>& samples) {
  PcmClip clip;
  clip.format = SampleFormat::S16;
  clip.channels = 1;
  clip.rate = kSpeechRate;
  clip.bytes.resize(samples.size() * sizeof(int16_t));
  std::memcpy(clip.bytes.data(), samples.data(), clip.bytes.size());
  return clip;
}

PcmClip U8Clip(std::vector<uint8_t> samples) {
  PcmClip clip;
  clip.format = SampleFormat::U8;
  clip.channels = 1;
  clip.rate = kSpeechRate;
  clip.bytes = std::move(samples);
  return clip;
}

std::vector<int16_t> Sine(double hertz, size_t count) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<int16_t>(
        std::lround(12000 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / kSpeechRate)));
  }
  return samples;
}

// Mixes period after period until the speech is reported heard (or a limit);
// returns the output and how many periods that took.
struct Played {
  std::vector<float> out;
  size_t periods = 0;
};

Played PlayUntilHeard(Mixer& mixer, size_t maxPeriods) {
  Played played;
  std::vector<float> block(kPeriod);
  while (played.periods < maxPeriods) {
    const Mixer::Events events = mixer.Mix(block.data(), kPeriod);
    ++played.periods;
    played.out.insert(played.out.end(), block.begin(), block.end());
    if (events.speechHeard) break;
  }
  return played;
}

double ZeroCrossingHertz(const std::vector<float>& samples, size_t from, size_t to, int rate) {
  size_t first = 0, last = 0, count = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      if (count++ == 0) first = i;
      last = i;
    }
  }
  return count > 1 ? static_cast<double>(count - 1) * rate / static_cast<double>(last - first) : 0;
}

TEST(MixerSettings, VolumesScaleEachSourceAndZeroIsSilence) {
  struct Case {
    int speech, tone;
  };
  for (const Case c : {Case{100, 100}, Case{50, 25}, Case{0, 100}, Case{100, 0}, Case{0, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.speech << " " << c.tone);
    Mixer mixer(OutputFormat{kSpeechRate, 1});
    mixer.ApplySettings(100, c.speech, c.tone);
    mixer.ReplaceSpeech(ClipSource::Create(S16Clip(std::vector<int16_t>(600, 8192)), false,
                                           mixer.Output()));
    mixer.ReplaceTone(ClipSource::Create(U8Clip({192, 64}), true, mixer.Output()));
    std::vector<float> out(400);
    mixer.Mix(out.data(), out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      const float tone = (i % 2 == 0 ? 0.5f : -0.5f) * static_cast<float>(c.tone) / 100.0f;
      const float speech = 0.25f * static_cast<float>(c.speech) / 100.0f;
      ASSERT_FLOAT_EQ(out[i], speech + tone) << i;
    }
  }
}

TEST(MixerSettings, NormalTempoLeavesTheSpanUntouched) {
  std::vector<int16_t> samples(1000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 16 + 1);
  Mixer mixer(OutputFormat{kSpeechRate, 1});
  mixer.ApplySettings(100, 100, 100);
  mixer.ReplaceSpeech(ClipSource::Create(S16Clip(samples), false, mixer.Output()));
  std::vector<float> out(1200);
  mixer.Mix(out.data(), out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const float expected = i < samples.size() ? static_cast<float>(samples[i]) / 32768.0f : 0.0f;
    ASSERT_EQ(out[i], expected) << i;
  }
}

// Tempo, and the device's rate.
class StretchedSpeech : public ::testing::TestWithParam<std::tuple<int, int>> {};

// A sine keeps its pitch; the phrase's sound lasts span / tempo (within
// 52 % of the span at 200 %) and the wait for it ends one period later;
// sound starts in the very period of the play request.  The SDL backend
// asks for a device at the speech file's rate; another rate is resampled.
TEST_P(StretchedSpeech, KeepsPitchShortensThePhraseAndStartsAtOnce) {
  const auto [tempo, deviceRate] = GetParam();
  const size_t spanSamples = kSpeechRate;  // a one-second phrase
  Mixer mixer(OutputFormat{deviceRate, 1});
  mixer.ApplySettings(tempo, 100, 100);
  mixer.ReplaceSpeech(ClipSource::Create(S16Clip(Sine(440, spanSamples)), false, mixer.Output()));

  const Played played = PlayUntilHeard(mixer, 1000);

  const double spanSeconds = static_cast<double>(spanSamples) / kSpeechRate;
  const double periodSeconds = static_cast<double>(kPeriod) / deviceRate;
  size_t lastSound = 0;
  for (size_t i = 0; i < played.out.size(); ++i) {
    if (played.out[i] != 0.0f) lastSound = i;
  }
  const double soundSeconds = static_cast<double>(lastSound + 1) / deviceRate;
  const double heardSeconds = static_cast<double>(played.periods * kPeriod) / deviceRate;
  // The last milliseconds are faded out and may round to silence.
  EXPECT_NEAR(soundSeconds, spanSeconds * 100 / tempo, 0.015);
  if (tempo == 200) {
    EXPECT_LE(soundSeconds, 0.52 * spanSeconds);
  }
  EXPECT_GT(heardSeconds, soundSeconds);
  EXPECT_LE(heardSeconds, spanSeconds * 100 / tempo + 2 * periodSeconds);

  const float firstPeriodPeak = *std::max_element(played.out.begin(), played.out.begin() + kPeriod);
  EXPECT_GT(firstPeriodPeak, 0.3f);

  EXPECT_NEAR(ZeroCrossingHertz(played.out, lastSound / 4, lastSound * 3 / 4, deviceRate), 440.0,
              440.0 * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Tempos, StretchedSpeech,
                         ::testing::Combine(::testing::Values(50, 100, 150, 200, 300),
                                            ::testing::Values(kSpeechRate, 48000)));

TEST(MixerSettings, ANewSpanCutsTheStretchedOneShortAndStartsAfresh) {
  Mixer mixer(OutputFormat{kSpeechRate, 1});
  mixer.ApplySettings(200, 100, 100);
  mixer.ReplaceSpeech(ClipSource::Create(S16Clip(Sine(440, kSpeechRate)), false, mixer.Output()));
  std::vector<float> block(kPeriod);
  for (int i = 0; i < 5; ++i) mixer.Mix(block.data(), kPeriod);
  // The second phrase is silence: nothing of the first may follow it.
  mixer.ReplaceSpeech(ClipSource::Create(S16Clip(std::vector<int16_t>(kSpeechRate / 2, 0)), false,
                                         mixer.Output()));
  const Played played = PlayUntilHeard(mixer, 1000);
  for (size_t i = 0; i < played.out.size(); ++i) ASSERT_EQ(played.out[i], 0.0f) << i;
  EXPECT_LE(static_cast<double>(played.periods * kPeriod) / kSpeechRate, 0.25 + 2.0 * kPeriod / kSpeechRate);
}

}  // namespace
}  // namespace pinorama::platform::audio
