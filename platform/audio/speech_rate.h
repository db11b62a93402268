// The one sample rate of the speech file, known to the program that makes
// the file, the game that counts its spans and every sound driver that
// plays it.
#pragma once

namespace pinorama::platform::audio {

// The speech file's spans are sample numbers of 16-bit PCM, one channel, at
// this rate; any other file would play them at the wrong place and speed.
// The sound devices are opened at it too, so that speech plays unconverted.
inline constexpr int kSpeechFileSampleRate = 22050;

}  // namespace pinorama::platform::audio
