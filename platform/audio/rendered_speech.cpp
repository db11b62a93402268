/*
 * Stretches a 16-bit mono span in one pass through a fresh stretcher, scales it by the volume and
 * wraps the result as a wave image.
 */
#include "platform/audio/rendered_speech.h"

#include "platform/audio/speech_stretcher.h"
#include "platform/audio/stretched_span.h"
#include "platform/audio/volume.h"

namespace pinorama::platform::audio {

std::optional<std::vector<uint8_t>> RenderSpeechSpan(const PcmClip& span, int tempoPercent,
                                                     int volumePercent) {
  if (span.format != SampleFormat::S16 || span.channels != 1 || span.rate <= 0) return std::nullopt;
  const size_t frames = span.Frames();
  pinorama::audio::SpeechStretcher stretcher(span.rate, tempoPercent);
  pinorama::audio::StretchedSpan stretched(stretcher, S16Samples(span));
  // The longest a span can become: at the slowest tempo.
  std::vector<int16_t> samples(frames * 100 / pinorama::audio::SpeechStretcher::kMinTempoPercent + 1);
  samples.resize(stretched.Read(samples));

  PcmClip rendered{SampleFormat::S16, 1, span.rate, S16Bytes(samples)};
  ScalePcm(rendered.bytes, SampleFormat::S16, VolumeGain(volumePercent));
  return WaveImage(rendered);
}

}  // namespace pinorama::platform::audio
