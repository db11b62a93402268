#include "console/error_sound.h"

#include <cstddef>

#include "console/tone_wave.h"
#include "platform/audio/wave_format.h"

namespace pinorama::console {

namespace {

constexpr uint8_t kRest = 128;
constexpr int kSwing = 32;  // as loud as the tones, which swing 96 to 160

int Samples(int ms) { return kErrorSoundRate * ms / 1000; }

// A falling sawtooth: the buzz that sets it apart from the square tones.
// Whole periods only, so that the note ends at rest without a click.
void AppendNote(std::vector<uint8_t>& wave, int hz, int ms) {
  const int period = kErrorSoundRate / hz;
  const int periods = Samples(ms) / period;
  for (int p = 0; p < periods; ++p) {
    for (int i = 0; i < period; ++i) {
      const int level = kRest + kSwing - 2 * kSwing * i / period;
      wave.push_back(static_cast<uint8_t>(level));
    }
  }
}

}  // namespace

std::vector<uint8_t> ErrorSoundWave() {
  std::vector<uint8_t> wave(platform::audio::kWaveHeaderBytes, 0);
  AppendNote(wave, kErrorNoteHz[0], kErrorNoteMs[0]);
  wave.insert(wave.end(), static_cast<size_t>(Samples(kErrorRestMs)), kRest);
  AppendNote(wave, kErrorNoteHz[1], kErrorNoteMs[1]);
  wave.push_back(kRest);

  WriteWaveHeader8BitMono(wave.data(), kErrorSoundRate,
                          static_cast<uint32_t>(wave.size() - platform::audio::kWaveHeaderBytes));
  return wave;
}

}  // namespace pinorama::console
