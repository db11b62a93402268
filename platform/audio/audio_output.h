// What a backend provides for sound: a narrow output that the speech
// command language and the tones run over.  Everything above it (the
// command language, its aliases and error numbers, the wave headers, the
// sndPlaySound rules) is written once in this folder.
//
// A backend implements:
//   OpenWaveFile   find and open the file an "open" command names
//   PlaySpan       start frames [from, to) of it as the speech span
//   WaitForSpan    sleep until the span has been heard or the wait must end
//   StopSpan       silence the speech span
//   PlayTone       start a tone (once, looping, or once and wait for it)
//   StopTone  silence the tone
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>

#include "platform/audio/pcm_wave_file.h"
#include "platform/audio/wave_format.h"
#include "platform/platform.h"

namespace pinorama::platform::audio {

enum class SpanStart { Started, NoDevice, Unreadable };

class AudioOutput {
 public:
  virtual std::variant<std::unique_ptr<WaveSource>, WaveFileError> OpenWaveFile(
      std::string_view name) = 0;
  // Replaces whatever speech span is playing.  0 <= from < to <= the file's
  // frames.
  virtual SpanStart PlaySpan(WaveSource& file, int64_t from, int64_t to) = 0;
  // Returns when the span started last has been heard, when a request to
  // end the program is waiting in the message queue, when the device is
  // lost, or after limitMs at the latest; says which.  Input that arrives
  // meanwhile is queued, never dispatched.
  virtual SpeechWaitEnd WaitForSpan(uint64_t limitMs) = 0;
  virtual void StopSpan() = 0;
  // wait: return once the clip has been played (never with loop).
  virtual bool PlayTone(PcmClip clip, bool loop, bool wait) = 0;
  virtual void StopTone() = 0;

 protected:
  ~AudioOutput() = default;
};

// sndPlaySound over an output: wave is a whole RIFF/WAVE image in memory
// (kSndMemory), or nullptr to stop the tone.  Any call ends the tone that
// is playing; a loop that the call would wait for is refused.
bool PlaySoundImage(AudioOutput& output, const uint8_t* wave, unsigned flags);

}  // namespace pinorama::platform::audio
