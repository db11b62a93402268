/*
 * Trims a synthesised phrase to its audible part plus a short margin before and after it, then
 * fades both margins in linear steps using integer arithmetic only.
 */
#include "tools/speech_generator/clip.h"

#include <algorithm>

namespace pinorama::speechgen {
namespace {

// Integer gain so the same input gives the same bytes on every machine.
std::int16_t Scale(std::int16_t sample, std::int64_t numerator, std::int64_t denominator) {
  // The product is computed in 64 bits, so it cannot overflow. With numerator below denominator
  // the result is smaller in magnitude than the sample: sample 1000 with 1 of 4 gives 250.
  return static_cast<std::int16_t>(sample * numerator / denominator);
}

}  // namespace

std::vector<std::int16_t> TrimSilence(std::span<const std::int16_t> samples) {
  const auto first = std::find_if(samples.begin(), samples.end(), IsSound);
  if (first == samples.end()) return {};
  // base() of the reverse iterator points one past the last sound sample, so [first, last) holds
  // every sound sample.
  const auto last = std::find_if(samples.rbegin(), samples.rend(), IsSound).base();

  const std::int64_t size = static_cast<std::int64_t>(samples.size());
  const std::int64_t sound_begin = first - samples.begin();
  const std::int64_t sound_end = last - samples.begin();
  // The lead-in is shorter than kLeadIn when the sound starts within kLeadIn samples of the
  // input's start; the tail on the next line is capped at the input's end in the same way.
  const std::int64_t begin = std::max<std::int64_t>(0, sound_begin - kLeadIn);
  const std::int64_t end = std::min(size, sound_end + kTailOut);

  std::vector<std::int16_t> out(samples.begin() + begin, samples.begin() + end);
  const std::int64_t lead = sound_begin - begin;
  // Kept sample i is scaled by i/lead, so the first kept sample becomes 0 and the ramp reaches
  // nearly full level just before the first sound.
  for (std::int64_t i = 0; i < lead; ++i) {
    out[static_cast<std::size_t>(i)] = Scale(out[static_cast<std::size_t>(i)], i, lead);
  }
  const std::int64_t tail = end - sound_end;
  const std::int64_t kept = end - begin;
  // The fade-out counts back from the end: the very last sample gets factor 0/tail and the one
  // just after the sound gets (tail-1)/tail.
  for (std::int64_t i = 0; i < tail; ++i) {
    auto& sample = out[static_cast<std::size_t>(kept - 1 - i)];
    sample = Scale(sample, i, tail);
  }
  return out;
}

}  // namespace pinorama::speechgen
