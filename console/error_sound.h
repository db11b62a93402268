// The sound of a failure that ends the program: a low falling pair of
// buzzing notes, unlike the square-wave tones of the game, as a RIFF/WAVE
// image (PCM, mono, 11025 Hz, 8-bit) to be played once.
#pragma once

#include <cstdint>
#include <vector>

namespace pinorama::console {

inline constexpr int kErrorSoundRate = 11025;
// The two notes, high then low, and the rest between them.
inline constexpr int kErrorNoteHz[2] = {330, 220};
inline constexpr int kErrorNoteMs[2] = {160, 320};
inline constexpr int kErrorRestMs = 40;

std::vector<uint8_t> ErrorSoundWave();

}  // namespace pinorama::console
