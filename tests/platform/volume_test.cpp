// The volumes as gains on samples, as the Windows build scales its wave
// images, against the mixer the other front ends play through.
#include "platform/audio/volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "tests/support/wave_files.h"

namespace pinorama::platform::audio {
namespace {

using platform::testing::MakeWaveImage;

TEST(Volume, ScalesToTheNearestStepAroundSilence) {
  const struct {
    int percent;
    int16_t in16, out16;
    uint8_t in8, out8;
  } cases[] = {
      {100, -32768, -32768, 0, 0},  {100, 32767, 32767, 255, 255}, {50, -32768, -16384, 0, 64},
      {50, 32767, 16384, 255, 192}, {50, 3, 2, 129, 129},           {50, -3, -2, 127, 127},
      {25, 1000, 250, 96, 120},     {0, 32767, 0, 255, 128},        {0, -32768, 0, 0, 128},
      {-5, 1000, 0, 200, 128},      {150, 1000, 1000, 200, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.percent << " %");
    EXPECT_EQ(ScaleSample(c.in16, VolumeGain(c.percent)), c.out16) << c.in16;
    EXPECT_EQ(ScaleSample(c.in8, VolumeGain(c.percent)), c.out8) << int{c.in8};
  }
}

// A scaled sample plays as loud as the mixer plays the same sample at the
// same volume, within half a step of its format.
TEST(Volume, ScaledSamplesMatchTheMixer) {
  for (const int percent : {0, 1, 33, 50, 77, 100}) {
    SCOPED_TRACE(::testing::Message() << percent << " %");
    const std::vector<uint8_t> tone = {0, 1, 60, 127, 128, 129, 200, 255};
    std::vector<int16_t> speech = {-32768, -12345, -3, -1, 0, 1, 2, 3, 9999, 32767};
    PcmClip speechClip{SampleFormat::S16, 1, 22050, std::vector<uint8_t>(2 * speech.size())};
    std::memcpy(speechClip.bytes.data(), speech.data(), speechClip.bytes.size());
    Mixer mixer(OutputFormat{22050, 1});
    mixer.ApplySettings(100, percent, 100);
    mixer.ReplaceSpeech(ClipSource::Create(std::move(speechClip), false, mixer.Output()));
    std::vector<float> out(speech.size());
    mixer.Mix(out.data(), out.size());
    for (size_t i = 0; i < speech.size(); ++i) {
      EXPECT_NEAR(ScaleSample(speech[i], VolumeGain(percent)), out[i] * 32768.0f, 0.5f) << speech[i];
    }

    mixer.ApplySettings(100, 100, percent);
    mixer.ReplaceSpeech(nullptr);
    mixer.ReplaceTone(ClipSource::Create(PcmClip{SampleFormat::U8, 1, 22050, tone}, false, mixer.Output()));
    out.assign(tone.size(), 0.0f);
    mixer.Mix(out.data(), out.size());
    for (size_t i = 0; i < tone.size(); ++i) {
      EXPECT_NEAR(ScaleSample(tone[i], VolumeGain(percent)) - 128, out[i] * 128.0f, 0.5f) << int{tone[i]};
    }
  }
}

TEST(Volume, AScaledImageKeepsItsHeaderAndScalesItsSamples) {
  const std::vector<uint8_t> tone = MakeWaveImage({96, 160, 128, 255, 0});
  const auto scaled = ScaledWaveImage(tone.data(), VolumeGain(50));
  ASSERT_TRUE(scaled);
  ASSERT_EQ(scaled->size(), tone.size());
  EXPECT_TRUE(std::equal(tone.begin(), tone.begin() + 44, scaled->begin()));
  EXPECT_EQ(std::vector<uint8_t>(scaled->begin() + 44, scaled->end()),
            (std::vector<uint8_t>{112, 144, 128, 192, 64}));

  // 16-bit samples, little-endian: 1000 and -1000 at 0 % are silence.
  const std::vector<uint8_t> wide = MakeWaveImage({0xe8, 0x03, 0x18, 0xfc}, 16);
  const auto silent = ScaledWaveImage(wide.data(), VolumeGain(0));
  ASSERT_TRUE(silent);
  EXPECT_EQ(std::vector<uint8_t>(silent->begin() + 44, silent->end()), std::vector<uint8_t>(4, 0));

  std::vector<uint8_t> broken = tone;
  std::memcpy(broken.data() + 12, "junk", 4);
  EXPECT_FALSE(ScaledWaveImage(broken.data(), VolumeGain(50)));
}

// The header the Windows build writes its rendered speech with is the
// canonical one, as the console's tones have always had it.
TEST(Volume, WaveImageWritesTheCanonicalHeader) {
  const std::vector<uint8_t> samples = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(WaveImage(PcmClip{SampleFormat::U8, 1, 11025, samples}), MakeWaveImage(samples));
  EXPECT_EQ(WaveImage(PcmClip{SampleFormat::S16, 1, 22050, samples}), MakeWaveImage(samples, 16, 1, 22050));
  EXPECT_EQ(WaveImage(PcmClip{SampleFormat::S16, 2, 44100, samples}), MakeWaveImage({1, 2, 3, 4}, 16, 2, 44100));
}

}  // namespace
}  // namespace pinorama::platform::audio
