/*
 * Drives a SpeechStretcher from one span held in memory. Read pulls first, and only when the
 * stretcher gives nothing does it feed the next piece, or flush once everything is fed.
 */
#include "platform/audio/stretched_span.h"

#include <algorithm>
#include <utility>

namespace pinorama::audio {

StretchedSpan::StretchedSpan(SpeechStretcher& stretcher, std::vector<int16_t> samples)
    : stretcher_(stretcher), samples_(std::move(samples)) {
  stretcher_.reset();
}

size_t StretchedSpan::Read(std::span<int16_t> output) {
  size_t done = 0;
  while (done < output.size() && !ended_) {
    const size_t got = stretcher_.pull(output.subspan(done));
    done += got;
    if (got > 0) continue;
    // An empty pull after flushing means every sample is out.
    if (flushed_) {
      ended_ = true;
    } else if (position_ < samples_.size()) {
      const size_t piece = std::min(kFeedSamples, samples_.size() - position_);
      stretcher_.feed(std::span<const int16_t>(samples_).subspan(position_, piece));
      position_ += piece;
    } else {
      stretcher_.flush();
      flushed_ = true;
    }
  }
  return done;
}

}  // namespace pinorama::audio
