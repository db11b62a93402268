// The player's volumes (0..100 %) as gains on samples.  The mixer multiplies
// its float samples by VolumeGain; a backend that hands whole wave images to
// the system's sound service (Windows) scales their samples with the same
// gain, rounded to the nearest step of the sample format.  0 % is silence,
// 100 % leaves every sample as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/wave_format.h"

namespace pinorama::platform::audio {

// percent / 100, with percent taken into 0..100.
float VolumeGain(int percent);

int16_t ScaleSample(int16_t sample, float gain);
// Unsigned 8-bit: scaled around its silence, 128.
uint8_t ScaleSample(uint8_t sample, float gain);
// Whole samples of `format` in `bytes` (16-bit ones little-endian).
void ScalePcm(std::span<uint8_t> bytes, SampleFormat format, float gain);

// A copy of the RIFF/WAVE image at `wave` (its extent as its header says,
// see WaveImageExtent) with its samples scaled; header and other chunks
// unchanged.  nullopt when it is not a wave image that ParseWaveLayout reads.
std::optional<std::vector<uint8_t>> ScaledWaveImage(const uint8_t* wave, float gain);

}  // namespace pinorama::platform::audio
