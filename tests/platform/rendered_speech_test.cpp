// Speech rendered whole at the player's speed and volume (the Windows
// build plays it from a file).
#include "platform/audio/rendered_speech.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/audio/speech_stretcher.h"
#include "platform/audio/volume.h"

namespace pinorama::platform::audio {
namespace {

// The one rate used for the clips and for the parsed image.
constexpr int kRate = 22050;

// A 220 Hz sine of amplitude 16000, as a 16-bit mono clip at kRate that is count frames long, with
// two bytes per frame.
PcmClip Speech(size_t count) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<int16_t>(
        std::lround(16000 * std::sin(2 * std::numbers::pi * 220 * static_cast<double>(i) / kRate)));
  }
  PcmClip clip{SampleFormat::S16, 1, kRate, std::vector<uint8_t>(2 * count)};
  std::memcpy(clip.bytes.data(), samples.data(), clip.bytes.size());
  return clip;
}

// Parses a wave image back into samples and checks that it is 16-bit mono at kRate. On a failed
// parse the failure is recorded and an empty vector is returned.
std::vector<int16_t> SamplesOf(const std::vector<uint8_t>& image) {
  const std::optional<PcmClip> clip = ParseWaveImage(image);
  EXPECT_TRUE(clip);
  if (!clip) return {};
  EXPECT_EQ(clip->format, SampleFormat::S16);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->rate, kRate);
  std::vector<int16_t> samples(clip->Frames());
  std::memcpy(samples.data(), clip->bytes.data(), 2 * samples.size());
  return samples;
}

// The largest absolute sample, taken as an int so that -32768 does not overflow.
int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (const int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  return peak;
}

// At 100 % tempo and volume, the image is byte for byte the plain WaveImage of the span, with no
// stretching or scaling.
TEST(RenderedSpeech, NormalSettingsGiveTheSpanAsItIs) {
  const PcmClip span = Speech(5001);
  const auto image = RenderSpeechSpan(span, 100, 100);
  ASSERT_TRUE(image);
  EXPECT_EQ(*image, WaveImage(span));
}

// As the mixer plays it: the stretcher's length and samples, then the gain.
TEST(RenderedSpeech, StretchesThenScales) {
  // An odd length of 44101 frames, so the expected stretched length has to be rounded.
  const PcmClip span = Speech(2 * kRate + 1);
  std::vector<int16_t> input(span.Frames());
  std::memcpy(input.data(), span.bytes.data(), span.bytes.size());
  for (const int tempo : {50, 100, 200, 300}) {
    pinorama::audio::SpeechStretcher stretcher(kRate, tempo);
    stretcher.feed(input);
    stretcher.flush();
    // Room for twice the input plus one, enough for 50 % tempo, which doubles the length. The
    // vector is then cut to the count that pull returns.
    std::vector<int16_t> stretched(input.size() * 2 + 1);
    stretched.resize(stretcher.pull(stretched));
    // E.g. 44101 frames at 300 % gives 14700.33, rounded to 14700, and at 50 % gives 88202.
    ASSERT_EQ(stretched.size(), std::lround(static_cast<double>(input.size()) * 100 / tempo)) << tempo;
    for (const int volume : {100, 50, 0}) {
      SCOPED_TRACE(::testing::Message() << tempo << " % speed, " << volume << " % volume");
      const auto image = RenderSpeechSpan(span, tempo, volume);
      ASSERT_TRUE(image);
      const std::vector<int16_t> rendered = SamplesOf(*image);
      ASSERT_EQ(rendered.size(), stretched.size());
      for (size_t i = 0; i < rendered.size(); ++i) {
        ASSERT_EQ(rendered[i], ScaleSample(stretched[i], VolumeGain(volume))) << i;
      }
      // At 50 % volume the 16000 peak comes to about 8000, and at 0 % to silence, within 2 for
      // rounding.
      EXPECT_NEAR(Peak(rendered), 16000 * volume / 100, 2);
    }
  }
}

TEST(RenderedSpeech, OnlySixteenBitMonoIsRendered) {
  // U8 samples, two channels or a zero rate each make the render fail.
  EXPECT_FALSE(RenderSpeechSpan(PcmClip{SampleFormat::U8, 1, kRate, std::vector<uint8_t>(100, 128)}, 200, 100));
  EXPECT_FALSE(RenderSpeechSpan(PcmClip{SampleFormat::S16, 2, kRate, std::vector<uint8_t>(400)}, 200, 100));
  EXPECT_FALSE(RenderSpeechSpan(PcmClip{SampleFormat::S16, 1, 0, std::vector<uint8_t>(400)}, 200, 100));
}

}  // namespace
}  // namespace pinorama::platform::audio
