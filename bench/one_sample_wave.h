// A RIFF/WAVE image of one 8-bit sample at 11025 Hz.  Played without
// kSndAsync right after StartTone, it replaces the looping tone before the
// audio device's next callback and returns from the callback that hands it
// out: the one that would have handed out the tone's first sample.
#pragma once

#include <cstdint>
#include <vector>

inline const std::vector<uint8_t>& OneSampleWave() {
  static const std::vector<uint8_t> image = {
      'R', 'I', 'F', 'F', 37, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
      1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 1, 0,
      0, 0, 160};
  return image;
}
