// Making a phrase's speech fit the room its span leaves.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tools/speech_generator/synthesis.h"

namespace pinorama::speechgen {

// Words a minute. Short spans get faster speech, up to a rate that is still
// easy to follow.
inline constexpr int kNormalRate = 175;
inline constexpr int kMaxRate = 300;
inline constexpr int kRateStep = 5;

class FitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FittedSpeech {
  std::vector<std::int16_t> samples;  // trimmed, at most `room` long
  int rate = kNormalRate;
  std::int64_t natural_length = 0;  // trimmed length at the normal rate
};

// Synthesises `text` at the normal rate and, only if it is longer than
// `room` samples, again at faster rates until it fits. Throws FitError naming
// `label` and both lengths if it does not fit even at kMaxRate, or if the
// text gives no sound.
FittedSpeech FitToRoom(std::string_view label, std::string_view text, std::int64_t room,
                       const Synthesiser& synthesise);

}  // namespace pinorama::speechgen
