/*
 * Applies the sndPlaySound rules over an AudioOutput: the tone that is playing is stopped first,
 * then the flags and the in-memory wave image are checked before the parsed clip goes to PlayTone.
 */
#include "platform/audio/audio_output.h"

#include <optional>
#include <span>
#include <utility>

namespace pinorama::platform::audio {

bool PlaySoundImage(AudioOutput& output, const uint8_t* wave, unsigned flags) {
  output.StopTone();
  if (wave == nullptr) return true;
  const bool loop = (flags & kSndLoop) != 0;
  const bool async = (flags & kSndAsync) != 0;
  // A loop that the call waited for would never return, so it is refused; the tone has still been
  // stopped.
  if (loop && !async) return false;
  const std::optional<std::span<const uint8_t>> image = WaveImageExtent(wave);
  if (!image) return false;
  std::optional<PcmClip> clip = ParseWaveImage(*image);
  if (!clip) return false;
  // A valid image with no frames counts as success without starting anything.
  if (clip->Frames() == 0) return true;
  return output.PlayTone(std::move(*clip), loop, !async);
}

}  // namespace pinorama::platform::audio
