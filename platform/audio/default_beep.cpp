/*
 * Synthesizes the default beep sample by sample as little-endian 16-bit PCM: 22050 * 120 / 1000 =
 * 2646 frames of a 1000 Hz sine at half of full scale.
 */
#include "platform/audio/default_beep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace pinorama::platform::audio {
namespace {

constexpr int kRate = 22050;
constexpr int kRampFrames = kRate / 200;  // 5 ms
constexpr double kAmplitude = 0.5 * 32767;

}  // namespace

PcmClip DefaultBeepClip() {
  PcmClip clip;
  clip.format = SampleFormat::S16;
  clip.channels = 1;
  clip.rate = kRate;
  const int frames = kRate * kDefaultBeepMs / 1000;
  clip.bytes.reserve(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    // The ramp rises over the first kRampFrames (110 at 22050 Hz) and falls over the last,
    // reaching 0 at both ends so the sine starts and stops silent.
    const double ramp =
        std::min({1.0, static_cast<double>(i) / kRampFrames,
                  static_cast<double>(frames - 1 - i) / kRampFrames});
    const double phase = 2 * std::numbers::pi * kDefaultBeepHz * i / kRate;
    const auto sample = static_cast<int16_t>(std::lround(kAmplitude * ramp * std::sin(phase)));
    // Going through uint16_t lets the byte split work on the two's-complement bits of negative
    // samples.
    const auto bits = static_cast<uint16_t>(sample);
    clip.bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
    clip.bytes.push_back(static_cast<uint8_t>(bits >> 8));
  }
  return clip;
}

}  // namespace pinorama::platform::audio
