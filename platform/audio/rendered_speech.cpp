#include "platform/audio/rendered_speech.h"

#include <algorithm>
#include <span>

#include "platform/audio/speech_stretcher.h"
#include "platform/audio/volume.h"

namespace pinorama::platform::audio {

std::optional<std::vector<uint8_t>> RenderSpeechSpan(const PcmClip& span, int tempoPercent,
                                                     int volumePercent) {
  if (span.format != SampleFormat::S16 || span.channels != 1 || span.rate <= 0) return std::nullopt;
  std::vector<int16_t> samples(span.Frames());
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(span.bytes[2 * i] | span.bytes[2 * i + 1] << 8);
  }

  pinorama::audio::SpeechStretcher stretcher(span.rate, tempoPercent);
  stretcher.feed(samples);
  stretcher.flush();
  std::vector<int16_t> stretched(samples.size() * 100 / pinorama::audio::SpeechStretcher::kMinTempoPercent + 1);
  size_t made = 0;
  for (size_t got; made < stretched.size() && (got = stretcher.pull(std::span(stretched).subspan(made))) > 0;) {
    made += got;
  }
  stretched.resize(made);

  const float gain = VolumeGain(volumePercent);
  PcmClip rendered{SampleFormat::S16, 1, span.rate, std::vector<uint8_t>(2 * made)};
  for (size_t i = 0; i < made; ++i) {
    const auto sample = static_cast<uint16_t>(ScaleSample(stretched[i], gain));
    rendered.bytes[2 * i] = static_cast<uint8_t>(sample & 0xff);
    rendered.bytes[2 * i + 1] = static_cast<uint8_t>(sample >> 8);
  }
  return WaveImage(rendered);
}

}  // namespace pinorama::platform::audio
