/*
 * Wraps a TimeStretchEngine so that a span of 16-bit samples comes out at another tempo, with
 * faded ends and an exact length. At 100 % no engine is made: feed copies the input into ready_,
 * and pull serves it from there. At any other tempo, feed converts the input to float and holds
 * back its last fade_length_ samples. flush fades those samples out, ends the engine's input,
 * trims the engine's tail to span_in_ * 100 / tempo and queues it in ready_. pull serves ready_
 * first and the engine's output after it, fading in each span's first samples. span_in_ and
 * span_out_ count the current span and return to zero at flush and reset.
 */
#include "platform/audio/speech_stretcher.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/time_stretch_engine.h"

namespace pinorama::audio {

namespace {

// Sample rates are clamped into this range before the fade length and the engine's windows are
// derived from them.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;
// At 22050 Hz this gives 22050 * 3 / 1000 = 66 samples (integer division) faded at each end.
constexpr int kFadeMs = 3;
// The conversion piece for feed, the size of PullFromEngine's scratch buffer, and the most
// consumed samples pull leaves at ready_'s front before compacting.
constexpr size_t kChunk = 1024;

#ifdef PINORAMA_WITH_SOUNDTOUCH
// The first entry is the engine the two-argument constructor uses.
constexpr std::array kEngines{StretchEngine::SoundTouch, StretchEngine::Wsola};
#else
constexpr std::array kEngines{StretchEngine::Wsola};
#endif

std::unique_ptr<TimeStretchEngine> MakeEngine(StretchEngine engine, int sample_rate, int tempo_percent) {
#ifdef PINORAMA_WITH_SOUNDTOUCH
  if (engine == StretchEngine::SoundTouch) return MakeSoundTouchEngine(sample_rate, tempo_percent);
#else
  // Without SoundTouch every request becomes WSOLA, so an engine this build lacks is taken as the
  // build's own.
  static_cast<void>(engine);
#endif
  return MakeWsolaEngine(sample_rate, tempo_percent);
}

// Maps -32768..32767 onto -1.0 up to just under 1.0.
float ToFloat(int16_t sample) { return static_cast<float>(sample) / 32768.0f; }

int16_t ToInt16(float sample) {
  // Rounds, then clamps, so 1.0f (32768) becomes 32767 instead of wrapping to a negative value.
  const float scaled = std::round(sample * 32768.0f);
  return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

std::span<const StretchEngine> AvailableStretchEngines() { return kEngines; }

const char* StretchEngineName(StretchEngine engine) {
  return engine == StretchEngine::SoundTouch ? "SoundTouch" : "Wsola";
}

struct SpeechStretcher::Engine {
  std::unique_ptr<TimeStretchEngine> stretch;
  std::vector<float> scratch = std::vector<float>(kChunk);
  std::vector<float> held;  // input not yet given to the engine
};

SpeechStretcher::SpeechStretcher(int sample_rate, int tempo_percent)
    : SpeechStretcher(sample_rate, tempo_percent, kEngines.front()) {}

SpeechStretcher::SpeechStretcher(int sample_rate, int tempo_percent, StretchEngine engine)
    : sample_rate_(std::clamp(sample_rate, kMinSampleRate, kMaxSampleRate)),
      tempo_percent_(std::clamp(tempo_percent, kMinTempoPercent, kMaxTempoPercent)),
      fade_length_(static_cast<size_t>(sample_rate_ * kFadeMs / 1000)) {
  // At exactly normal tempo engine_ stays null, and feed, pull and flush take their passthrough
  // paths with no delay.
  if (tempo_percent_ == kNormalTempoPercent) return;
  engine_ = std::make_unique<Engine>();
  engine_->stretch = MakeEngine(engine, sample_rate_, tempo_percent_);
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
  // Counted before holding back, so flush's expected length includes the held samples.
  span_in_ += samples.size();
  while (!samples.empty()) {
    const size_t count = std::min(samples.size(), kChunk);
    std::transform(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(count),
                   std::back_inserter(held), ToFloat);
    samples = samples.subspan(count);
    // Only samples beyond the last fade_length_ go to the engine: with 66 held and 1024 arriving,
    // held reaches 1090, 1024 are put and 66 stay.
    if (held.size() > fade_length_) {
      const size_t ready = held.size() - fade_length_;
      engine_->stretch->Put(std::span(held).first(ready));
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
  // Queued tails of flushed spans go out before any newer engine output, keeping the order of the
  // spans.
  if (!engine_ || from_ready == output.size()) return from_ready;
  return from_ready + PullFromEngine(output.subspan(from_ready));
}

size_t SpeechStretcher::PullFromEngine(std::span<int16_t> output) {
  std::vector<float>& scratch = engine_->scratch;
  size_t written = 0;
  while (written < output.size()) {
    const size_t wanted = std::min(output.size() - written, scratch.size());
    const size_t got = engine_->stretch->Receive(std::span(scratch).first(wanted));
    // The engine has nothing until more input is put or it is flushed.
    if (got == 0) break;
    // span_out_ + written is the position within the span, so the fade-in covers only the span's
    // first fade_length_ samples across calls.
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
    // The gain is (k+1)/(fade_length_+1): with 66 samples the first gets 1/67 and the 66th gets
    // 66/67.
    output[i] *= static_cast<float>(span_position + i + 1) / static_cast<float>(fade_length_ + 1);
  }
}

void SpeechStretcher::flush() {
  if (!engine_) return;
  TimeStretchEngine& stretch = *engine_->stretch;
  // The span may end mid-waveform, and the engine pads it with silence:
  // fade the last milliseconds out first, or the step would click.
  std::vector<float>& held = engine_->held;
  for (size_t i = 0; i < held.size(); ++i) {
    // Sample i of n held gets (n-i)/(n+1): with n = 66 the first keeps 66/67 and the last 1/67, so
    // the input meets the engine's padding near silence.
    held[i] *= static_cast<float>(held.size() - i) / static_cast<float>(held.size() + 1);
  }
  stretch.Put(held);
  held.clear();
  stretch.Flush();
  std::vector<float> tail(stretch.Ready());
  tail.resize(stretch.Receive(tail));
  // Flushing pads the input with silence; keep only the span's own length.
  const auto expected = static_cast<uint64_t>(
      std::llround(static_cast<double>(span_in_) * kNormalTempoPercent / tempo_percent_));
  // For example, 22050 samples fed at 150 % give an expected 14700; if 14000 were already pulled,
  // at most 700 tail samples are kept.
  const uint64_t remaining = expected > span_out_ ? expected - span_out_ : 0;
  if (tail.size() > remaining) tail.resize(static_cast<size_t>(remaining));
  // A short span whose start is still in the tail gets its fade-in here.
  FadeIn(tail, span_out_);
  // Faster than normal, the faded input may fall beyond that length; fade
  // the output's end too.
  const size_t fade = std::min(tail.size(), fade_length_);
  for (size_t i = 0; i < fade; ++i) {
    tail[tail.size() - fade + i] *= static_cast<float>(fade - i) / static_cast<float>(fade + 1);
  }
  std::transform(tail.begin(), tail.end(), std::back_inserter(ready_), ToInt16);
  // Clearing the engine and both counters makes the next fed span stretch afresh, with FadeIn
  // counting from zero.
  stretch.Clear();
  span_in_ = 0;
  span_out_ = 0;
}

// Unlike flush, this discards held input and queued tails instead of emitting them.
void SpeechStretcher::reset() {
  if (engine_) {
    engine_->stretch->Clear();
    engine_->held.clear();
  }
  ready_.clear();
  ready_start_ = 0;
  span_in_ = 0;
  span_out_ = 0;
}

}  // namespace pinorama::audio
