#include "console/error_sound.h"

#include <cstddef>

namespace pinorama::console {

namespace {

constexpr uint8_t kRest = 128;
constexpr int kSwing = 32;  // as loud as the tones, which swing 96 to 160

void PutLe32(std::vector<uint8_t>& wave, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) wave[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutLe16(std::vector<uint8_t>& wave, size_t at, uint16_t value) {
  wave[at] = static_cast<uint8_t>(value);
  wave[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutTag(std::vector<uint8_t>& wave, size_t at, const char (&tag)[5]) {
  for (size_t i = 0; i < 4; ++i) wave[at + i] = static_cast<uint8_t>(tag[i]);
}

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
  std::vector<uint8_t> wave(44, 0);
  AppendNote(wave, kErrorNoteHz[0], kErrorNoteMs[0]);
  wave.insert(wave.end(), static_cast<size_t>(Samples(kErrorRestMs)), kRest);
  AppendNote(wave, kErrorNoteHz[1], kErrorNoteMs[1]);
  wave.push_back(kRest);

  const auto dataSize = static_cast<uint32_t>(wave.size() - 44);
  PutTag(wave, 0, "RIFF");
  PutLe32(wave, 4, dataSize + 36);
  PutTag(wave, 8, "WAVE");
  PutTag(wave, 12, "fmt ");
  PutLe32(wave, 16, 16);
  PutLe16(wave, 20, 1);  // PCM
  PutLe16(wave, 22, 1);  // mono
  PutLe32(wave, 24, kErrorSoundRate);
  PutLe32(wave, 28, kErrorSoundRate);
  PutLe16(wave, 32, 1);
  PutLe16(wave, 34, 8);
  PutTag(wave, 36, "data");
  PutLe32(wave, 40, dataSize);
  return wave;
}

}  // namespace pinorama::console
