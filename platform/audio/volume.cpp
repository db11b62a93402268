/*
 * Turns volume percentages into a linear gain and applies it to PCM samples, rounding to the
 * nearest step and clamping to the format's range. ScaledWaveImage copies a wave image and scales
 * only its data chunk.
 */
#include "platform/audio/volume.h"

#include <algorithm>
#include <cmath>

namespace pinorama::platform::audio {

float VolumeGain(int percent) { return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f; }

int16_t ScaleSample(int16_t sample, float gain) {
  const long scaled = std::lround(static_cast<float>(sample) * gain);
  return static_cast<int16_t>(std::clamp(scaled, -32768L, 32767L));
}

uint8_t ScaleSample(uint8_t sample, float gain) {
  // Scaled around 128: sample 200 at gain 0.5 gives 128 + round(72 * 0.5) = 164.
  const long scaled = 128 + std::lround(static_cast<float>(sample - 128) * gain);
  return static_cast<uint8_t>(std::clamp(scaled, 0L, 255L));
}

void ScalePcm(std::span<uint8_t> bytes, SampleFormat format, float gain) {
  if (format == SampleFormat::U8) {
    for (uint8_t& sample : bytes) sample = ScaleSample(sample, gain);
    return;
  }
  // A trailing odd byte is left as it is; i + 1 < size keeps each pair inside the span.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The little-endian pair is assembled, then read as signed.
    const auto sample = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
    const auto scaled = static_cast<uint16_t>(ScaleSample(sample, gain));
    bytes[i] = static_cast<uint8_t>(scaled & 0xff);
    bytes[i + 1] = static_cast<uint8_t>(scaled >> 8);
  }
}

std::optional<std::vector<uint8_t>> ScaledWaveImage(const uint8_t* wave, float gain) {
  const std::optional<std::span<const uint8_t>> image = WaveImageExtent(wave);
  if (!image) return std::nullopt;
  const std::optional<WaveLayout> layout = ParseWaveLayout(*image, image->size(), WaveExtent::Exact);
  if (!layout) return std::nullopt;
  std::vector<uint8_t> scaled(image->begin(), image->end());
  // Only the data chunk's whole frames change, so the header and other chunks keep their bytes.
  ScalePcm(std::span(scaled).subspan(static_cast<size_t>(layout->dataOffset),
                                     static_cast<size_t>(layout->dataBytes)),
           layout->format, gain);
  return scaled;
}

}  // namespace pinorama::platform::audio
