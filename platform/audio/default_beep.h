// The system's short default beep (what MessageBeep(0) plays on Windows), for
// backends that make it through their own audio: a full keyboard buffer or a
// bell character sounds it.
#pragma once

#include "platform/audio/wave_format.h"

namespace pinorama::platform::audio {

inline constexpr int kDefaultBeepHz = 1000;
inline constexpr int kDefaultBeepMs = 120;

// kDefaultBeepMs of a kDefaultBeepHz sine, 16-bit mono, with short ramps at
// both ends so that it starts and stops without a click.
PcmClip DefaultBeepClip();

}  // namespace pinorama::platform::audio
