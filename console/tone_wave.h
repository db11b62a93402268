// The square-wave tone that the console plays in a loop: a 44-byte RIFF/WAVE
// header (PCM, mono, 11025 Hz, 8-bit) followed by whole periods of 96 and 160.
#pragma once

#include <array>
#include <cstdint>

namespace pinorama::console {

inline constexpr int kToneBufferSize = 11071;
inline constexpr int kToneSampleRate = 11025;
using ToneBuffer = std::array<uint8_t, kToneBufferSize>;

// Fills buffer with the tone of frequency hz (at least 1) and returns the
// number of sample bytes D written into the header (data size D, RIFF size
// D + 36).  Bytes past 44 + D are left as they were.
uint32_t FillToneBuffer(ToneBuffer& buffer, uint16_t hz);

// Writes the 44-byte RIFF/WAVE header of 8-bit mono PCM at `rate` with
// `dataSize` sample bytes following it, at the start of `image`.
void WriteWaveHeader8BitMono(uint8_t* image, uint32_t rate, uint32_t dataSize);

}  // namespace pinorama::console
