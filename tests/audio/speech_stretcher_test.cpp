#include "platform/audio/speech_stretcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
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

class StretchedSine : public ::testing::TestWithParam<int> {};

// Pitch kept, length scaled, and no clicks at the start, the splices or the end.
TEST_P(StretchedSine, KeepsPitchAndScalesLength) {
  const int tempo = GetParam();
  // Starting and ending at a peak, as a span cut mid-waveform may.
  const auto input = Sine(440, 2 * kRate + 25, std::numbers::pi / 2);
  SpeechStretcher stretcher(kRate, tempo);
  const auto output = Stretch(stretcher, input);

  const double expected = static_cast<double>(input.size()) * 100 / tempo;
  EXPECT_NEAR(static_cast<double>(output.size()), expected, 2.0);
  EXPECT_NEAR(ZeroCrossingHertz(output, output.size() / 8, output.size() * 7 / 8), 440.0, 3.0);
  const int sine_step = LargestStep(Sine(440, kRate));
  EXPECT_LE(LargestStep(output), sine_step * 5 / 4);
  EXPECT_LE(std::abs(output.front()), sine_step);
  EXPECT_LE(std::abs(output.back()), sine_step);
}

INSTANTIATE_TEST_SUITE_P(Tempos, StretchedSine, ::testing::Values(50, 150, 200, 300));

TEST(SpeechStretcher, NormalTempoPassesSamplesThroughUnchanged) {
  std::vector<int16_t> input(5000);
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<int16_t>(i * 7919 % 65536 - 32768);
  SpeechStretcher stretcher(kRate, 100);
  ASSERT_TRUE(stretcher.passthrough());

  // Every sample is pullable at once: no delay.
  stretcher.feed(std::span(input).first(10));
  std::vector<int16_t> first(16);
  EXPECT_EQ(stretcher.pull(first), 10u);
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + 10, input.begin()));

  stretcher.reset();
  EXPECT_EQ(Stretch(stretcher, input, 333), input);
}

TEST(SpeechStretcher, FlushReleasesTheTail) {
  const auto input = Sine(300, kRate);
  SpeechStretcher stretcher(kRate, 200);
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
TEST(SpeechStretcher, EachSpanIsStretchedAfresh) {
  const auto first = Sine(523, kRate / 2);
  const auto second = Sine(330, kRate);
  SpeechStretcher fresh(kRate, 150);
  const auto first_alone = Stretch(fresh, first);
  SpeechStretcher other(kRate, 150);
  const auto second_alone = Stretch(other, second);

  SpeechStretcher stretcher(kRate, 150);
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

TEST(SpeechStretcher, TempoOutsideTheRangeTakesTheNearestBound) {
  const struct {
    int asked;
    int taken;
  } cases[] = {{-100, 50}, {0, 50}, {49, 50}, {50, 50}, {150, 150}, {300, 300}, {301, 300}, {100000, 300}};
  for (const auto& c : cases) {
    EXPECT_EQ(SpeechStretcher(kRate, c.asked).tempo_percent(), c.taken) << c.asked;
  }
  // A clamped stretcher really plays at its bound; a bad sample rate does no harm.
  const auto input = Sine(440, 3 * kRate);
  SpeechStretcher fast(0, 1000);
  EXPECT_NEAR(static_cast<double>(Stretch(fast, input).size()), static_cast<double>(input.size()) / 3, 2.0);
}

}  // namespace
}  // namespace pinorama::audio
