/*
 * Tests the audio Mixer, which sums up to three sources into interleaved float output: a tone, an
 * alert and speech. ClipSource::Create converts a PcmClip to the mixer's OutputFormat, or returns
 * nullptr when it cannot. The Replace calls swap a source in or out, and each Mix call fills one
 * block and returns Events flags for tone end, alert end and speech heard. The tests build small
 * clips whose sample levels are easy to predict and run Mix in blocks of chosen sizes. They then
 * compare every output sample and flag.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pinorama::platform::audio {
namespace {

// A mono unsigned 8-bit clip; its default rate matches the 11025 outputs below, so no resampling
// happens.
PcmClip U8Clip(std::vector<uint8_t> samples, int rate = 11025) {
  PcmClip clip;
  clip.format = SampleFormat::U8;
  clip.channels = 1;
  clip.rate = rate;
  clip.bytes = std::move(samples);
  return clip;
}

// A mono signed 16-bit clip whose bytes are the samples in host byte order.
PcmClip S16Clip(const std::vector<int16_t>& samples, int rate = 22050) {
  PcmClip clip;
  clip.format = SampleFormat::S16;
  clip.channels = 1;
  clip.rate = rate;
  clip.bytes.resize(samples.size() * sizeof(int16_t));
  std::memcpy(clip.bytes.data(), samples.data(), clip.bytes.size());
  return clip;
}

// Level of an unsigned 8-bit sample around 128: 160 gives 0.25, 96 gives -0.25, 128 gives 0.
float U8Level(uint8_t v) { return (static_cast<float>(v) - 128.0f) / 128.0f; }

// Runs the mixer in callbacks of the given sizes, in turn, for `total` frames.
std::vector<float> MixFor(Mixer& mixer, size_t total, std::vector<size_t> sizes,
                          std::vector<Mixer::Events>* events = nullptr) {
  // Output samples per frame: frames times channels fill each block.
  const size_t channels = static_cast<size_t>(mixer.Output().channels);
  std::vector<float> out;
  for (size_t done = 0, i = 0; done < total; ++i) {
    // Sizes repeat in turn and the last block is trimmed: total 5000 with {1, 7, 512, 333} runs 1,
    // 7, 512, 333, 1, ... until the remainder.
    const size_t frames = std::min(sizes[i % sizes.size()], total - done);
    // Prefilled with 99 so any sample Mix leaves unwritten shows up in the comparison.
    std::vector<float> block(frames * channels, 99.0f);
    const Mixer::Events e = mixer.Mix(block.data(), frames);
    if (events != nullptr) events->push_back(e);
    out.insert(out.end(), block.begin(), block.end());
    done += frames;
  }
  return out;
}

TEST(Mixer, SilenceWithNothingToPlay) {
  Mixer mixer(OutputFormat{22050, 2});
  const std::vector<float> out = MixFor(mixer, 300, {256});
  // 300 stereo frames are 600 samples, all zero, so every prefilled 99 was overwritten.
  EXPECT_EQ(out, std::vector<float>(600, 0.0f));
}

TEST(Mixer, LoopingToneRepeatsWithoutSeamAcrossOddCallbackSizes) {
  // Same rate as the output, so output sample i is exactly period[i % 8], whatever the block
  // boundaries.
  const std::vector<uint8_t> period = {96, 96, 96, 160, 160, 160, 160, 128};
  Mixer mixer(OutputFormat{11025, 1});
  mixer.ReplaceTone(ClipSource::Create(U8Clip(period), true, mixer.Output()));

  std::vector<Mixer::Events> events;
  const std::vector<float> out = MixFor(mixer, 5000, {1, 7, 512, 333}, &events);
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_FLOAT_EQ(out[i], U8Level(period[i % period.size()])) << i;
  }
  // A looping tone never reports its end.
  for (const Mixer::Events& e : events) EXPECT_FALSE(e.toneEnded);
}

TEST(Mixer, ResampledLoopKeepsAConstantLevelThroughItsSeams) {
  // A constant clip looped and converted to another rate: any gap or click
  // at a seam shows as a departure from the constant.
  Mixer mixer(OutputFormat{48000, 2});
  // 160 is a level of 0.25; the odd length of 997 puts the seams at uneven places in the 512-frame
  // blocks.
  mixer.ReplaceTone(ClipSource::Create(U8Clip(std::vector<uint8_t>(997, 160)), true,
                                       mixer.Output()));
  const std::vector<float> out = MixFor(mixer, 48000, {512});
  // 48000 stereo frames make 96000 samples.
  ASSERT_EQ(out.size(), 96000u);
  // The converter may start from silence; after it has settled the level
  // must hold.
  for (size_t i = 2000; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.25f, 0.01f) << i;
}

TEST(Mixer, ToneWithoutLoopPlaysOnceAndReportsItsEnd) {
  Mixer mixer(OutputFormat{11025, 1});
  mixer.ReplaceTone(ClipSource::Create(U8Clip({160, 96, 160}), false, mixer.Output()));
  std::vector<Mixer::Events> events;
  const std::vector<float> out = MixFor(mixer, 8, {2}, &events);
  // Blocks of 2 give four callbacks; the end is flagged in the second, which plays the third
  // sample and then silence.
  EXPECT_EQ(out, (std::vector<float>{0.25f, -0.25f, 0.25f, 0, 0, 0, 0, 0}));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_FALSE(events[0].toneEnded);
  EXPECT_TRUE(events[1].toneEnded);
  EXPECT_FALSE(events[2].toneEnded);
}

// The system's beep sounds over the tone, which goes on under it; stopping
// the tone does not cut the beep short, and its end is reported once.
TEST(Mixer, TheBeepIsAddedToTheToneAndEndsOnItsOwn) {
  Mixer mixer(OutputFormat{11025, 1});
  // Tone 144 is 0.125 and the alert is 0.25, -0.25, 0.25, so the sums are 0.375 and -0.125; after
  // the tone is removed the alert's last 0.25 plays alone.
  mixer.ReplaceTone(ClipSource::Create(U8Clip({144}), true, mixer.Output()));
  mixer.ReplaceAlert(ClipSource::Create(U8Clip({160, 96, 160}), false, mixer.Output()));
  std::vector<Mixer::Events> events;
  std::vector<float> out = MixFor(mixer, 2, {2}, &events);
  mixer.ReplaceTone(nullptr);
  const std::vector<float> rest = MixFor(mixer, 4, {2}, &events);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_EQ(out, (std::vector<float>{0.375f, -0.125f, 0.25f, 0, 0, 0}));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_FALSE(events[0].alertEnded);
  EXPECT_TRUE(events[1].alertEnded);
  EXPECT_FALSE(events[2].alertEnded);
}

TEST(Mixer, SpeechIsPlayedOnceAndHeardOneCallbackAfterItsLastFrame) {
  std::vector<int16_t> samples(1000);
  // Each sample is i*16+1, so any shifted or repeated frame changes the value.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 16 + 1);
  Mixer mixer(OutputFormat{22050, 1});
  mixer.ReplaceSpeech(ClipSource::Create(S16Clip(samples), false, mixer.Output()));

  std::vector<Mixer::Events> events;
  const std::vector<float> out = MixFor(mixer, 2048, {256}, &events);
  for (size_t i = 0; i < out.size(); ++i) {
    // Same rate, so each output is the 16-bit sample over 32768 for 1000 frames, then silence.
    const float expected = i < samples.size() ? static_cast<float>(samples[i]) / 32768.0f : 0.0f;
    ASSERT_FLOAT_EQ(out[i], expected) << i;
  }
  // Frame 999 goes out in the fourth callback; the fifth reports it heard.
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].speechHeard, i == 4) << i;
}

TEST(Mixer, ReplacingTheSpeechDropsThePendingEndOfTheOldOne) {
  Mixer mixer(OutputFormat{22050, 1});
  mixer.ReplaceSpeech(ClipSource::Create(S16Clip({100, 200}), false, mixer.Output()));
  std::vector<Mixer::Events> events;
  // The old clip's 2 frames go out in callback 0.
  MixFor(mixer, 4, {4}, &events);  // last frame out, end pending
  mixer.ReplaceSpeech(ClipSource::Create(S16Clip(std::vector<int16_t>(600, 7)), false,
                                         mixer.Output()));
  // Callbacks 1 and 2 carry frames 0 to 511 of the new clip, neither flagged, so the old end is
  // not reported late; frame 599 goes out in callback 3 and callback 4 reports it.
  MixFor(mixer, 512, {256}, &events);
  EXPECT_FALSE(events[1].speechHeard);
  EXPECT_FALSE(events[2].speechHeard);
  MixFor(mixer, 512, {256}, &events);
  EXPECT_TRUE(events[4].speechHeard);
}

TEST(Mixer, SpeechAndToneAddUpAndClamp) {
  struct Case {
    int16_t speech;
    uint8_t tone;
    float expected;
  };
  // Sums clamp to [-1, 1]; -16384 is -0.5 and 192 is +0.5, which cancel.
  const Case cases[] = {
      {16384, 160, 0.75f},    // 0.5 + 0.25
      {-16384, 96, -0.75f},   // -0.5 - 0.25
      {30000, 255, 1.0f},     // 0.92 + 0.99, clamped
      {-32768, 0, -1.0f},     // -1 - 1, clamped
      {-16384, 192, 0.0f},    // cancel out
  };
  for (const Case& c : cases) {
    Mixer mixer(OutputFormat{22050, 1});
    mixer.ReplaceSpeech(ClipSource::Create(S16Clip(std::vector<int16_t>(64, c.speech)), false,
                                           mixer.Output()));
    // The tone is given the output's rate; both clips hold 64 frames and only 32 are mixed, so the
    // speech never ends mid-test.
    mixer.ReplaceTone(ClipSource::Create(U8Clip(std::vector<uint8_t>(64, c.tone), 22050), true,
                                         mixer.Output()));
    const std::vector<float> out = MixFor(mixer, 32, {32});
    for (float v : out) ASSERT_FLOAT_EQ(v, c.expected) << c.speech << " " << int{c.tone};
  }
}

TEST(Mixer, NothingToConvertMakesNoSource) {
  // An empty clip and a rate of 0 both give no source.
  EXPECT_EQ(ClipSource::Create(U8Clip({}), true, OutputFormat{22050, 1}), nullptr);
  PcmClip badRate = U8Clip({1, 2, 3}, 0);
  EXPECT_EQ(ClipSource::Create(badRate, false, OutputFormat{22050, 1}), nullptr);
}

}  // namespace
}  // namespace pinorama::platform::audio
