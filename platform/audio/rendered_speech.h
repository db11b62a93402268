// A speech span as the player set it, rendered whole: stretched to the
// speech tempo and scaled by the speech volume, as the mixer would play it.
// For a backend whose sound service plays wave files rather than samples
// (Windows' multimedia commands), which then plays the rendered image.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/wave_format.h"

namespace pinorama::platform::audio {

// The span (16-bit mono, the speech file's format) at tempoPercent
// (50..300, pitch kept) and volumePercent (0..100) as a canonical RIFF/WAVE
// image of the same format and rate.  nullopt for a clip of another format.
std::optional<std::vector<uint8_t>> RenderSpeechSpan(const PcmClip& span, int tempoPercent,
                                                     int volumePercent);

}  // namespace pinorama::platform::audio
