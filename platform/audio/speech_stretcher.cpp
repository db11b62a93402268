#include "platform/audio/speech_stretcher.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace pinorama::audio {

namespace {

constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
// Window lengths tuned for speech (shorter than SoundTouch's music
// defaults): fewer doubled syllables at high tempo.
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;
constexpr int kFadeMs = 3;
constexpr size_t kChunk = 1024;

float ToFloat(int16_t sample) { return static_cast<float>(sample) / 32768.0f; }

int16_t ToInt16(float sample) {
  const float scaled = std::round(sample * 32768.0f);
  return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

struct SpeechStretcher::Engine {
  soundtouch::SoundTouch touch;
  std::vector<float> scratch = std::vector<float>(kChunk);
  std::vector<float> held;  // input not yet given to SoundTouch
};

SpeechStretcher::SpeechStretcher(int sample_rate, int tempo_percent)
    : sample_rate_(std::clamp(sample_rate, kMinSampleRate, kMaxSampleRate)),
      tempo_percent_(std::clamp(tempo_percent, kMinTempoPercent, kMaxTempoPercent)),
      fade_length_(static_cast<size_t>(sample_rate_ * kFadeMs / 1000)) {
  if (tempo_percent_ == kNormalTempoPercent) return;
  engine_ = std::make_unique<Engine>();
  soundtouch::SoundTouch& touch = engine_->touch;
  touch.setSampleRate(static_cast<unsigned>(sample_rate_));
  touch.setChannels(1);
  touch.setTempo(tempo_percent_ / 100.0);
  touch.setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
  touch.setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
  touch.setSetting(SETTING_OVERLAP_MS, kOverlapMs);
  // A new SoundTouch opens with a cross-fade from silence, one emptied by
  // clear() does not; clearing now makes every span start alike.
  touch.clear();
}

SpeechStretcher::~SpeechStretcher() = default;
SpeechStretcher::SpeechStretcher(SpeechStretcher&&) noexcept = default;
SpeechStretcher& SpeechStretcher::operator=(SpeechStretcher&&) noexcept = default;

void SpeechStretcher::feed(std::span<const int16_t> samples) {
  if (!engine_) {
    ready_.insert(ready_.end(), samples.begin(), samples.end());
    return;
  }
  // The last few milliseconds stay here until more come or the span ends,
  // when they are faded out (see flush).
  std::vector<float>& held = engine_->held;
  span_in_ += samples.size();
  while (!samples.empty()) {
    const size_t count = std::min(samples.size(), kChunk);
    std::transform(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(count),
                   std::back_inserter(held), ToFloat);
    samples = samples.subspan(count);
    if (held.size() > fade_length_) {
      const size_t ready = held.size() - fade_length_;
      engine_->touch.putSamples(held.data(), static_cast<unsigned>(ready));
      held.erase(held.begin(), held.begin() + static_cast<ptrdiff_t>(ready));
    }
  }
}

size_t SpeechStretcher::pull(std::span<int16_t> output) {
  const size_t from_ready = std::min(output.size(), ready_.size() - ready_start_);
  std::copy_n(ready_.begin() + static_cast<ptrdiff_t>(ready_start_), from_ready, output.begin());
  ready_start_ += from_ready;
  if (ready_start_ == ready_.size()) {
    ready_.clear();
    ready_start_ = 0;
  } else if (ready_start_ > kChunk && ready_start_ * 2 > ready_.size()) {
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<ptrdiff_t>(ready_start_));
    ready_start_ = 0;
  }
  if (!engine_ || from_ready == output.size()) return from_ready;
  return from_ready + PullFromEngine(output.subspan(from_ready));
}

size_t SpeechStretcher::PullFromEngine(std::span<int16_t> output) {
  std::vector<float>& scratch = engine_->scratch;
  size_t written = 0;
  while (written < output.size()) {
    const size_t wanted = std::min(output.size() - written, scratch.size());
    const size_t got = engine_->touch.receiveSamples(scratch.data(), static_cast<unsigned>(wanted));
    if (got == 0) break;
    FadeIn(std::span(scratch).first(got), span_out_ + written);
    std::transform(scratch.begin(), scratch.begin() + static_cast<ptrdiff_t>(got),
                   output.begin() + static_cast<ptrdiff_t>(written), ToInt16);
    written += got;
  }
  span_out_ += written;
  return written;
}

// The span may start mid-waveform: its first milliseconds are faded in.
void SpeechStretcher::FadeIn(std::span<float> output, uint64_t span_position) const {
  for (size_t i = 0; i < output.size() && span_position + i < fade_length_; ++i) {
    output[i] *= static_cast<float>(span_position + i + 1) / static_cast<float>(fade_length_ + 1);
  }
}

void SpeechStretcher::flush() {
  if (!engine_) return;
  soundtouch::SoundTouch& touch = engine_->touch;
  // The span may end mid-waveform, and SoundTouch pads it with silence:
  // fade the last milliseconds out first, or the step would click.
  std::vector<float>& held = engine_->held;
  for (size_t i = 0; i < held.size(); ++i) {
    held[i] *= static_cast<float>(held.size() - i) / static_cast<float>(held.size() + 1);
  }
  touch.putSamples(held.data(), static_cast<unsigned>(held.size()));
  held.clear();
  touch.flush();
  std::vector<float> tail(touch.numSamples());
  tail.resize(touch.receiveSamples(tail.data(), static_cast<unsigned>(tail.size())));
  // Flushing pads the input with silence; keep only the span's own length.
  const auto expected = static_cast<uint64_t>(
      std::llround(static_cast<double>(span_in_) * kNormalTempoPercent / tempo_percent_));
  const uint64_t remaining = expected > span_out_ ? expected - span_out_ : 0;
  if (tail.size() > remaining) tail.resize(static_cast<size_t>(remaining));
  FadeIn(tail, span_out_);
  // Faster than normal, the faded input may fall beyond that length; fade
  // the output's end too.
  const size_t fade = std::min(tail.size(), fade_length_);
  for (size_t i = 0; i < fade; ++i) {
    tail[tail.size() - fade + i] *= static_cast<float>(fade - i) / static_cast<float>(fade + 1);
  }
  std::transform(tail.begin(), tail.end(), std::back_inserter(ready_), ToInt16);
  touch.clear();
  span_in_ = 0;
  span_out_ = 0;
}

void SpeechStretcher::reset() {
  if (engine_) {
    engine_->touch.clear();
    engine_->held.clear();
  }
  ready_.clear();
  ready_start_ = 0;
  span_in_ = 0;
  span_out_ = 0;
}

}  // namespace pinorama::audio
