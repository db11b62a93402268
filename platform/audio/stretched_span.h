// The speech span as the mixer hands it out: the span's samples through a
// SpeechStretcher, in the pieces the audio callback asks for.  Each Read
// feeds the stretcher only as much of the span as it needs, so the first
// stretched samples are ready in the callback that starts the span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/speech_stretcher.h"

namespace pinorama::audio {

class StretchedSpan {
 public:
  // Input is fed in pieces of this many samples.
  static constexpr size_t kFeedSamples = 1024;

  // Resets the stretcher (whatever it held of an earlier span is dropped);
  // it must outlive this object and serve no other span meanwhile.  Not
  // thread-safe: run it where the mixer runs.
  StretchedSpan(SpeechStretcher& stretcher, std::vector<int16_t> samples);

  // Writes up to output.size() stretched samples; fewer only at the span's
  // end, 0 once it is over.
  size_t Read(std::span<int16_t> output);
  bool Ended() const { return ended_; }

 private:
  SpeechStretcher& stretcher_;
  std::vector<int16_t> samples_;
  size_t position_ = 0;  // next sample to feed
  bool flushed_ = false;
  bool ended_ = false;
};

}  // namespace pinorama::audio
