#include "platform/audio/wsola_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace pinorama::audio {
namespace {

// The settings the SoundTouch engine has for speech (soundtouch_engine.cpp).
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;
// Samples already used are dropped from a buffer's front once this many
// have gathered there and they are at least half of it.
constexpr size_t kDropAt = 4096;

size_t SamplesIn(int sample_rate, int ms) {
  return static_cast<size_t>(sample_rate) * static_cast<size_t>(ms) / 1000;
}

void DropUsed(std::vector<float>& buffer, size_t& start) {
  if (start == buffer.size()) {
    buffer.clear();
    start = 0;
  } else if (start >= kDropAt && start * 2 >= buffer.size()) {
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(start));
    start = 0;
  }
}

}  // namespace

WsolaEngine::WsolaEngine(int sample_rate, int tempo_percent)
    : tempo_percent_(tempo_percent),
      sequence_(SamplesIn(sample_rate, kSequenceMs)),
      seek_(SamplesIn(sample_rate, kSeekWindowMs)),
      overlap_(SamplesIn(sample_rate, kOverlapMs)),
      nominal_skip_(static_cast<double>(sequence_ - overlap_) * tempo_percent / 100.0),
      // A sequence is made only once the input holds the next one's seek
      // window too: then no sequence put out before the input ends lies
      // past the length the input will have when stretched.
      input_latency_(seek_ + std::max(sequence_, static_cast<size_t>(std::ceil(nominal_skip_)) + overlap_)),
      fade_weight_(overlap_),
      match_weight_(overlap_),
      reference_(overlap_),
      tail_(overlap_) {
  for (size_t i = 0; i < overlap_; ++i) {
    const double at = (static_cast<double>(i) + 0.5) / static_cast<double>(overlap_);
    fade_weight_[i] = static_cast<float>(at);
    match_weight_[i] = static_cast<float>(std::sin(std::numbers::pi * at));
  }
}

void WsolaEngine::Put(std::span<const float> samples) {
  input_count_ += samples.size();
  input_.insert(input_.end(), samples.begin(), samples.end());
  while (InputAvailable() >= InputLatency()) StretchSequence();
}

size_t WsolaEngine::Receive(std::span<float> output) {
  const size_t count = std::min(output.size(), Ready());
  std::copy_n(output_.begin() + static_cast<ptrdiff_t>(output_start_), count, output.begin());
  output_start_ += count;
  DropUsed(output_, output_start_);
  return count;
}

void WsolaEngine::Flush() {
  const uint64_t wanted =
      (input_count_ * 100 + static_cast<uint64_t>(tempo_percent_) - 1) / static_cast<uint64_t>(tempo_percent_);
  while (output_count_ < wanted) {
    input_.resize(input_start_ + std::max(InputAvailable(), InputLatency()), 0.0f);
    StretchSequence();
  }
}

void WsolaEngine::Clear() {
  input_.clear();
  input_start_ = 0;
  output_.clear();
  output_start_ = 0;
  std::fill(tail_.begin(), tail_.end(), 0.0f);
  skip_fraction_ = 0;
  first_sequence_ = true;
  input_count_ = 0;
  output_count_ = 0;
}

// Each sequence puts out sequence_ - overlap_ samples: the cross-fade from
// the previous sequence's tail, then its own middle; its own tail waits
// for the next one.
void WsolaEngine::StretchSequence() {
  const float* in = input_.data() + input_start_;
  double skip = nominal_skip_;
  size_t offset = 0;
  if (first_sequence_) {
    // Nothing to continue: the input's start goes out as it is.  Later
    // sequences are found half a seek window past their nominal place on
    // average, so the next one is looked for that much earlier.
    first_sequence_ = false;
    output_.insert(output_.end(), in, in + overlap_);
    skip -= static_cast<double>(seek_) / 2;
  } else {
    offset = BestOffset();
    for (size_t i = 0; i < overlap_; ++i) {
      output_.push_back(tail_[i] + (in[offset + i] - tail_[i]) * fade_weight_[i]);
    }
  }
  output_.insert(output_.end(), in + offset + overlap_, in + offset + sequence_ - overlap_);
  std::copy(in + offset + sequence_ - overlap_, in + offset + sequence_, tail_.begin());
  output_count_ += sequence_ - overlap_;

  skip_fraction_ += skip;
  const auto whole = static_cast<size_t>(skip_fraction_);
  skip_fraction_ -= static_cast<double>(whole);
  input_start_ += whole;
  DropUsed(input_, input_start_);
}

// The offset whose overlap has the largest normalised correlation with the
// tail (weighted to its middle, where the cross-fade is even).  Where
// nothing matches better (silence), the window's middle keeps the timing.
size_t WsolaEngine::BestOffset() {
  const float* in = input_.data() + input_start_;
  for (size_t i = 0; i < overlap_; ++i) reference_[i] = tail_[i] * match_weight_[i];
  auto score = [&](size_t offset, double energy) {
    double correlation = 0;
    for (size_t i = 0; i < overlap_; ++i) correlation += double{reference_[i]} * in[offset + i];
    return energy > 0 ? correlation / std::sqrt(energy) : 0.0;
  };
  auto energy_at = [&](size_t offset) {
    double energy = 0;
    for (size_t i = 0; i < overlap_; ++i) energy += double{in[offset + i]} * in[offset + i];
    return energy;
  };
  size_t best = seek_ / 2;
  double best_score = score(best, energy_at(best));
  double energy = energy_at(0);
  for (size_t offset = 0; offset < seek_; ++offset) {
    const double candidate = score(offset, energy);
    if (candidate > best_score) {
      best_score = candidate;
      best = offset;
    }
    const double leaving = in[offset];
    const double entering = in[offset + overlap_];
    energy = std::max(0.0, energy + entering * entering - leaving * leaving);
  }
  return best;
}

std::unique_ptr<TimeStretchEngine> MakeWsolaEngine(int sample_rate, int tempo_percent) {
  return std::make_unique<WsolaEngine>(sample_rate, tempo_percent);
}

}  // namespace pinorama::audio
