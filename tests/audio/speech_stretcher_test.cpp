#include "platform/audio/speech_stretcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace pinorama::audio {
namespace {

constexpr int kRate = 22050;

std::vector<int16_t> Sine(double hertz, size_t count, double phase = 0) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<int16_t>(std::lround(
        12000 * std::sin(phase + 2 * std::numbers::pi * hertz * static_cast<double>(i) / kRate)));
  }
  return samples;
}

// Feeds in uneven chunks, pulling as it goes, then flushes and drains.
std::vector<int16_t> Stretch(SpeechStretcher& stretcher, const std::vector<int16_t>& input,
                             size_t chunk = 300) {
  std::vector<int16_t> output;
  std::vector<int16_t> buffer(517);
  auto drain = [&] {
    for (size_t n; (n = stretcher.pull(buffer)) > 0;) {
      output.insert(output.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n));
    }
  };
  for (size_t at = 0; at < input.size(); at += chunk) {
    stretcher.feed(std::span(input).subspan(at, std::min(chunk, input.size() - at)));
    drain();
  }
  stretcher.flush();
  drain();
  return output;
}

double ZeroCrossingHertz(const std::vector<int16_t>& samples, size_t from, size_t to) {
  size_t first = 0, last = 0, count = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      if (count++ == 0) first = i;
      last = i;
    }
  }
  return count > 1 ? static_cast<double>(count - 1) * kRate / static_cast<double>(last - first) : 0;
}

int LargestStep(const std::vector<int16_t>& samples) {
  int largest = std::abs(samples.empty() ? 0 : samples.front());
  for (size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  return largest;
}

// Autocorrelation's strongest period between 2.5 and 16 ms: the pitch of a
// voiced sound, whatever its harmonics do to its zero crossings.
double PeriodHertz(const std::vector<int16_t>& samples, size_t from, size_t to) {
  const size_t shortest = kRate / 400, longest = kRate / 60;
  size_t best = 0;
  double best_score = 0;
  for (size_t lag = shortest; lag <= longest; ++lag) {
    double product = 0, energy = 0;
    for (size_t i = from; i + lag < to; ++i) {
      product += static_cast<double>(samples[i]) * samples[i + lag];
      energy += static_cast<double>(samples[i + lag]) * samples[i + lag];
    }
    const double score = energy > 0 ? product / std::sqrt(energy) : 0;
    if (score > best_score) {
      best_score = score;
      best = lag;
    }
  }
  return best > 0 ? static_cast<double>(kRate) / static_cast<double>(best) : 0;
}

// A voiced vowel: 147 Hz and its first five harmonics, falling in strength.
std::vector<int16_t> Vowel(size_t count) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    double value = 0;
    for (int harmonic = 1; harmonic <= 6; ++harmonic) {
      value += std::sin(2 * std::numbers::pi * 147 * harmonic * static_cast<double>(i) / kRate) / harmonic;
    }
    samples[i] = static_cast<int16_t>(std::lround(6000 * value));
  }
  return samples;
}

std::string EngineName(const ::testing::TestParamInfo<StretchEngine>& info) {
  return StretchEngineName(info.param);
}

// Every test runs against each engine this build has.
class SpeechStretcherTest : public ::testing::TestWithParam<StretchEngine> {
 protected:
  SpeechStretcher Make(int tempo, int rate = kRate) const { return SpeechStretcher(rate, tempo, GetParam()); }
};

// The smallest of the peaks of every stretch of `period` samples in
// [from, to): a splice cross-faded out of phase shows as a dip.
int SmallestPeak(const std::vector<int16_t>& samples, size_t from, size_t to, size_t period) {
  int smallest = 32768;
  for (size_t start = from; start + period <= to; start += period) {
    int peak = 0;
    for (size_t i = start; i < start + period; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    smallest = std::min(smallest, peak);
  }
  return smallest;
}

class StretchedSine : public ::testing::TestWithParam<std::tuple<StretchEngine, int>> {};

std::string EngineAndTempoName(const ::testing::TestParamInfo<StretchedSine::ParamType>& info) {
  return std::string(StretchEngineName(std::get<0>(info.param))) + "_" + std::to_string(std::get<1>(info.param));
}

// Pitch kept, length scaled, and no clicks at the start, the splices or the end.
TEST_P(StretchedSine, KeepsPitchAndScalesLength) {
  const auto [engine, tempo] = GetParam();
  // Starting and ending at a peak, as a span cut mid-waveform may.
  const auto input = Sine(440, 2 * kRate + 25, std::numbers::pi / 2);
  SpeechStretcher stretcher(kRate, tempo, engine);
  const auto output = Stretch(stretcher, input);

  const double expected = static_cast<double>(input.size()) * 100 / tempo;
  EXPECT_NEAR(static_cast<double>(output.size()), expected, 2.0);
  EXPECT_NEAR(ZeroCrossingHertz(output, output.size() / 8, output.size() * 7 / 8), 440.0, 3.0);
  // Splices in phase: as loud throughout as the sine (12000).
  EXPECT_GE(SmallestPeak(output, output.size() / 8, output.size() * 7 / 8, kRate / 440 + 1), 11600);
  const int sine_step = LargestStep(Sine(440, kRate));
  EXPECT_LE(LargestStep(output), sine_step * 5 / 4);
  EXPECT_LE(std::abs(output.front()), sine_step);
  EXPECT_LE(std::abs(output.back()), sine_step);
}

// A vowel keeps its fundamental (no octave slips at the splices).
TEST_P(StretchedSine, KeepsTheFundamentalOfAVowel) {
  const auto [engine, tempo] = GetParam();
  const auto input = Vowel(kRate);
  ASSERT_NEAR(PeriodHertz(input, 0, input.size()), 147.0, 1.5);
  SpeechStretcher stretcher(kRate, tempo, engine);
  const auto output = Stretch(stretcher, input);
  EXPECT_NEAR(PeriodHertz(output, output.size() / 8, output.size() * 7 / 8), 147.0, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Tempos, StretchedSine,
                         ::testing::Combine(::testing::ValuesIn(AvailableStretchEngines()),
                                            ::testing::Values(50, 150, 200, 300)),
                         EngineAndTempoName);

TEST_P(SpeechStretcherTest, NormalTempoPassesSamplesThroughUnchanged) {
  std::vector<int16_t> input(5000);
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<int16_t>(i * 7919 % 65536 - 32768);
  SpeechStretcher stretcher = Make(100);
  ASSERT_TRUE(stretcher.passthrough());

  // Every sample is pullable at once: no delay.
  stretcher.feed(std::span(input).first(10));
  std::vector<int16_t> first(16);
  EXPECT_EQ(stretcher.pull(first), 10u);
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 10, input.begin()));

  stretcher.reset();
  EXPECT_EQ(Stretch(stretcher, input, 333), input);
}

TEST_P(SpeechStretcherTest, FlushReleasesTheTail) {
  const auto input = Sine(300, kRate);
  SpeechStretcher stretcher = Make(200);
  stretcher.feed(input);
  std::vector<int16_t> buffer(input.size());
  const size_t before_flush = stretcher.pull(buffer);
  EXPECT_GT(before_flush, 0u);
  EXPECT_LT(before_flush, input.size() / 2);

  stretcher.flush();
  const size_t tail = stretcher.pull(buffer);
  EXPECT_EQ(before_flush + tail, input.size() / 2);
  EXPECT_EQ(stretcher.pull(buffer), 0u);

  // A span shorter than the stretcher's delay comes out whole, faded in.
  const auto short_span = Sine(300, 500, std::numbers::pi / 2);
  stretcher.feed(short_span);
  EXPECT_EQ(stretcher.pull(buffer), 0u);
  stretcher.flush();
  ASSERT_EQ(stretcher.pull(buffer), 250u);
  EXPECT_LE(std::abs(buffer[0]), 1000);
}

// Leftovers of an earlier span, flushed or cut short, never reach the next.
TEST_P(SpeechStretcherTest, EachSpanIsStretchedAfresh) {
  const auto first = Sine(523, kRate / 2);
  const auto second = Sine(330, kRate);
  SpeechStretcher fresh = Make(150);
  const auto first_alone = Stretch(fresh, first);
  SpeechStretcher other = Make(150);
  const auto second_alone = Stretch(other, second);

  SpeechStretcher stretcher = Make(150);
  auto both = Stretch(stretcher, first);
  const auto after = Stretch(stretcher, second);
  both.insert(both.end(), after.begin(), after.end());
  auto expected = first_alone;
  expected.insert(expected.end(), second_alone.begin(), second_alone.end());
  EXPECT_EQ(both, expected);

  stretcher.feed(first);
  stretcher.reset();
  EXPECT_EQ(Stretch(stretcher, second), second_alone);
}

TEST_P(SpeechStretcherTest, TempoOutsideTheRangeTakesTheNearestBound) {
  const struct {
    int asked;
    int taken;
  } cases[] = {{-100, 50}, {0, 50}, {49, 50}, {50, 50}, {150, 150}, {300, 300}, {301, 300}, {100000, 300}};
  for (const auto& c : cases) {
    EXPECT_EQ(Make(c.asked).tempo_percent(), c.taken) << c.asked;
  }
  // A clamped stretcher really plays at its bound; a bad sample rate does no harm.
  const auto input = Sine(440, 3 * kRate);
  SpeechStretcher fast = Make(1000, 0);
  EXPECT_NEAR(static_cast<double>(Stretch(fast, input).size()), static_cast<double>(input.size()) / 3, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Engines, SpeechStretcherTest, ::testing::ValuesIn(AvailableStretchEngines()),
                         EngineName);

}  // namespace
}  // namespace pinorama::audio
