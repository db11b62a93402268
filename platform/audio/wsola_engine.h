// Our own time stretcher for speech: WSOLA (waveform-similarity overlap-add)
// on mono float samples.  The input is cut into sequences of about 40 ms
// that follow each other at the input's tempo; each sequence is taken from
// where, within a 15 ms seek window around its nominal place, it best
// continues the sound already put out, and is cross-faded over 8 ms into the
// previous one.  Sequences are put out at the normal pace, so the pitch is
// kept and the length scales by 100 / tempo.  The lengths are SoundTouch's
// settings for speech, so both engines sound alike.
//
// Unlike SoundTouch it looks at the waveform in one pass over the whole
// seek window (no coarse-then-fine search) and keeps no anti-alias or rate
// stages: it only changes the tempo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/time_stretch_engine.h"

namespace pinorama::audio {

class WsolaEngine final : public TimeStretchEngine {
 public:
  WsolaEngine(int sample_rate, int tempo_percent);

  void Put(std::span<const float> samples) override;
  size_t Receive(std::span<float> output) override;
  size_t Ready() const override { return output_.size() - output_start_; }
  void Flush() override;
  void Clear() override;

  // Input samples the engine needs before it puts out its first sequence.
  size_t InputLatency() const { return input_latency_; }

 private:
  size_t InputAvailable() const { return input_.size() - input_start_; }
  // Puts out one sequence from the input at hand (InputLatency() of it).
  void StretchSequence();
  // Where in the seek window the input best continues tail_.
  size_t BestOffset();

  const int tempo_percent_;
  const size_t sequence_;  // samples per sequence, overlap included
  const size_t seek_;      // offsets tried for each sequence
  const size_t overlap_;   // samples cross-faded between sequences
  const double nominal_skip_;  // input samples per sequence put out
  const size_t input_latency_;
  std::vector<float> fade_weight_;  // rising weight over the overlap
  std::vector<float> match_weight_;  // weights the middle of the overlap in the match
  std::vector<float> reference_;     // the tail times match_weight_

  std::vector<float> input_;
  size_t input_start_ = 0;
  std::vector<float> output_;
  size_t output_start_ = 0;
  std::vector<float> tail_;  // the last sequence's end, to fade into the next
  double skip_fraction_ = 0;
  bool first_sequence_ = true;
  uint64_t input_count_ = 0;   // samples put in since the last Clear
  uint64_t output_count_ = 0;  // samples made since the last Clear
};

}  // namespace pinorama::audio
