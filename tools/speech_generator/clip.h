// Shaping one synthesised phrase: where its sound starts and ends.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/speech_rate.h"
#include "speech/phrases.h"

namespace pinorama::speechgen {

inline constexpr int kSampleRate = platform::audio::kSpeechFileSampleRate;

// Whole samples covering at least `ms` milliseconds.
constexpr std::int64_t SamplesFor(int ms) {
  return (static_cast<std::int64_t>(ms) * kSampleRate + 999) / 1000;
}

// A sample at or above this magnitude counts as sound (about -42 dBFS).
inline constexpr int kSoundThreshold = 256;
// Kept before the first sound and after the last, faded, so that trimming
// never clicks or clips a soft consonant.
inline constexpr std::int64_t kLeadIn = SamplesFor(3);
inline constexpr std::int64_t kTailOut = SamplesFor(10);
// A phrase's sound starts within this of its span's start...
inline constexpr std::int64_t kMaxOnset = SamplesFor(10);
// ...and this much of the end of its span is silent.
inline constexpr std::int64_t kQuietTail = SamplesFor(5);

constexpr bool IsSound(std::int16_t sample) {
  return sample >= kSoundThreshold || sample <= -kSoundThreshold;
}

// Cuts the silence before the first and after the last sound, keeping a
// short faded lead-in and tail. Empty if there is no sound at all.
std::vector<std::int16_t> TrimSilence(std::span<const std::int16_t> samples);

}  // namespace pinorama::speechgen
