// The browser platform's sound: the speech command language over the
// page's WebAudio.  A phrase is its span of the page's decoded speech,
// played where it lies at the normal speed, or stretched here (our own
// stretcher) and handed over as samples; tones are the console's wave
// images as WebAudio buffers, and so is the system's beep.  With the
// screen reader's voice a phrase is handed to the page as text.
#include <string>
#include <vector>

#include "platform/audio/default_beep.h"
#include "platform/audio/rendered_speech.h"
#include "platform/audio/volume.h"
#include "platform/web/web_platform_impl.h"

namespace pinorama::platform {
namespace {

// The speech as the page has it: the speech file's layout (the spans are
// its frame numbers), its samples read from the page's decoded copy.
class PageSpeech final : public audio::WaveSource {
 public:
  explicit PageSpeech(int frames) {
    layout_.format = audio::SampleFormat::S16;
    layout_.channels = 1;
    layout_.rate = audio::kSpeechFileSampleRate;
    layout_.dataBytes = static_cast<uint64_t>(frames) * 2;
  }
  const audio::WaveLayout& Layout() const override { return layout_; }
  std::optional<audio::PcmClip> Read(int64_t from, int64_t to) override {
    std::vector<int16_t> samples(static_cast<size_t>(to - from));
    pinorama_audio_read_speech(samples.data(), static_cast<int>(from),
                               static_cast<int>(samples.size()));
    return audio::PcmClip{audio::SampleFormat::S16, 1, layout_.rate, audio::S16Bytes(samples)};
  }

 private:
  audio::WaveLayout layout_;
};

// A tone's samples as floats in -1..1, interleaved.
std::vector<float> FloatSamples(const audio::PcmClip& clip) {
  std::vector<float> samples;
  if (clip.format == audio::SampleFormat::U8) {
    samples.reserve(clip.bytes.size());
    for (const uint8_t byte : clip.bytes) samples.push_back((static_cast<float>(byte) - 128.0f) / 128.0f);
  } else {
    for (const int16_t sample : audio::S16Samples(clip)) samples.push_back(static_cast<float>(sample) / 32768.0f);
  }
  return samples;
}

}  // namespace

unsigned WebPlatform::SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) {
  // The screen of a phrase is seen before it is heard.
  Present();
  return commands_.Run(command, reply, replyCapacity);
}

bool WebPlatform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  return audio::PlaySoundImage(*this, wave, flags);
}

std::optional<SpeechWaitEnd> WebPlatform::SayPhraseText(std::string_view text) {
  if (!sound_.screenReaderVoice) return std::nullopt;
  // The screen of a phrase is seen before its words are announced.
  Present();
  pinorama_page_say(std::string(text).c_str());
  struct Announced final : PhraseInProgress {
    PhraseProgress Progress() override { return PhraseProgress::Heard; }
  } announced;
  return WaitForPhrase(announced, 0);
}

void WebPlatform::ApplySoundSettings(const SoundSettings& settings) {
  sound_ = settings;
  commands_.SetSpeechTempo(settings.speechTempoPercent);
  EventPumpPlatform::ApplySoundSettings(settings);
}

std::variant<std::unique_ptr<audio::WaveSource>, audio::WaveFileError> WebPlatform::OpenWaveFile(
    std::string_view name) {
  // The page serves one speech file, under the name the game opens.
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower != "ajj.dat") return audio::WaveFileError::Missing;
  const int frames = pinorama_audio_speech_frames();
  if (frames < 0) return audio::WaveFileError::Missing;
  return std::unique_ptr<audio::WaveSource>(std::make_unique<PageSpeech>(frames));
}

audio::SpanStart WebPlatform::PlaySpan(audio::WaveSource& file, int64_t from, int64_t to) {
  ++phrase_;
  const bool asRecorded = sound_.speechTempoPercent == 100;
  if (asRecorded) {
    const float gain = audio::VolumeGain(sound_.speechVolumePercent);
    return pinorama_audio_play_span(phrase_, static_cast<int>(from), static_cast<int>(to - from),
                                    gain) == 0
               ? audio::SpanStart::Started
               : audio::SpanStart::NoDevice;
  }
  const std::optional<audio::PcmClip> span = file.Read(from, to);
  if (!span) return audio::SpanStart::Unreadable;
  const std::optional<std::vector<uint8_t>> image =
      audio::RenderSpeechSpan(*span, sound_.speechTempoPercent, sound_.speechVolumePercent);
  const std::optional<audio::PcmClip> rendered =
      image ? audio::ParseWaveImage(*image) : std::nullopt;
  if (!rendered) return audio::SpanStart::Unreadable;
  const std::vector<int16_t> samples = audio::S16Samples(*rendered);
  // The volume is in the rendered samples already.
  return pinorama_audio_play_samples(phrase_, samples.data(), static_cast<int>(samples.size()),
                                     rendered->rate, 1.0f) == 0
             ? audio::SpanStart::Started
             : audio::SpanStart::NoDevice;
}

SpeechWaitEnd WebPlatform::WaitForSpan(uint64_t limitMs) { return WaitForPhrase(*this, limitMs); }

PhraseProgress WebPlatform::Progress() {
  switch (pinorama_audio_phrase_state(phrase_)) {
    case 0: return PhraseProgress::Playing;
    case 2: return PhraseProgress::DeviceLost;
    default: return PhraseProgress::Heard;
  }
}

void WebPlatform::StopSpan() { pinorama_audio_stop_phrase(); }

bool WebPlatform::PlayTone(audio::PcmClip clip, bool loop, bool wait) {
  const std::vector<float> samples = FloatSamples(clip);
  tone_ = pinorama_audio_play_tone(samples.data(), static_cast<int>(clip.Frames()), clip.channels,
                                   clip.rate, audio::VolumeGain(sound_.toneVolumePercent),
                                   loop ? 1 : 0);
  if (tone_ == 0) return false;
  if (!wait) return true;
  // Played to its end, as the system's sound call does; input arriving
  // meanwhile is queued.  Bounded by its own length and a margin.
  const uint64_t deadline = MonotonicMs() + clip.Frames() * 1000 / static_cast<uint64_t>(clip.rate) +
                            audio::kSpanWaitMarginMs;
  for (uint64_t now = MonotonicMs(); pinorama_audio_tone_playing(tone_) != 0 && now < deadline;
       now = MonotonicMs()) {
    WaitForEvents(static_cast<int>(deadline - now));
    GatherInput();
  }
  return true;
}

void WebPlatform::StopTone() { pinorama_audio_stop_tone(); }

void WebPlatform::Beep(unsigned /*type*/) {
  const audio::PcmClip clip = audio::DefaultBeepClip();
  const std::vector<float> samples = FloatSamples(clip);
  pinorama_audio_play_beep(samples.data(), static_cast<int>(clip.Frames()), clip.channels,
                           clip.rate, audio::VolumeGain(sound_.toneVolumePercent));
}

bool WebPlatform::DeviceOpen() const { return pinorama_audio_running() != 0; }

void WebPlatform::ReleaseIdleDevice() { pinorama_audio_suspend(); }

}  // namespace pinorama::platform
