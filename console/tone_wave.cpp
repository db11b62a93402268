#include "console/tone_wave.h"

#include <algorithm>
#include <cstddef>

#include "platform/audio/wave_format.h"

namespace pinorama::console {

namespace {

constexpr uint8_t kLow = 96;
constexpr uint8_t kHigh = 160;
constexpr uint8_t kRest = 128;
constexpr auto kHeaderSize = static_cast<uint32_t>(platform::audio::kWaveHeaderBytes);

void WriteHeader(ToneBuffer& buffer, uint32_t dataSize) {
  WriteWaveHeader8BitMono(buffer.data(), kToneSampleRate, dataSize);
}

}  // namespace

void WriteWaveHeader8BitMono(uint8_t* image, uint32_t rate, uint32_t dataSize) {
  platform::audio::WriteWaveHeader(image, platform::audio::SampleFormat::U8, 1, rate, dataSize);
}

uint32_t FillToneBuffer(ToneBuffer& buffer, uint16_t hz) {
  if (hz == 0) {
    WriteHeader(buffer, 0);
    return 0;
  }
  const uint32_t rate = kToneSampleRate;
  const uint32_t period = rate / hz;
  const uint32_t low = period / 2;
  const uint32_t last = rate - std::min(period, rate);

  // Each period starts at its exact fractional position rounded down, so the
  // average period is rate / hz.  The last high sample is written one place
  // past the period: the next period's low half overwrites it unless the
  // rounding made that period one sample longer.
  uint32_t j = 0;
  uint32_t start = kHeaderSize;
  while (start <= last) {
    std::fill_n(buffer.begin() + start, low, kLow);
    std::fill_n(buffer.begin() + start + low, period - low + 1, kHigh);
    ++j;
    start = kHeaderSize + j * rate / hz;
  }
  // A 1 Hz period does not fit at all; then there is no data to end.
  if (j > 0) {
    buffer[start - 1] = kRest;
  }
  const uint32_t dataSize = start - kHeaderSize;
  WriteHeader(buffer, dataSize);
  return dataSize;
}

}  // namespace pinorama::console
