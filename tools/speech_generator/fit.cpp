#include "tools/speech_generator/fit.h"

#include <algorithm>
#include <string>

#include "tools/speech_generator/clip.h"

namespace pinorama::speechgen {
namespace {

std::vector<std::int16_t> Speak(std::string_view label, std::string_view text, int rate,
                                const Synthesiser& synthesise) {
  auto sound = TrimSilence(synthesise(text, rate));
  if (sound.empty()) {
    throw FitError(std::string(label) + ": \"" + std::string(text) + "\" gives no sound");
  }
  return sound;
}

// The rate that would make `length` samples fit `room` if length scaled
// inversely with rate, rounded up to a whole step.
int EstimateRate(int rate, std::int64_t length, std::int64_t room) {
  if (room <= 0) return kMaxRate;
  const std::int64_t wanted = (rate * length + room - 1) / room;
  const std::int64_t stepped = (wanted + kRateStep - 1) / kRateStep * kRateStep;
  return static_cast<int>(std::clamp<std::int64_t>(stepped, rate + kRateStep, kMaxRate));
}

}  // namespace

FittedSpeech FitToRoom(std::string_view label, std::string_view text, std::int64_t room,
                       const Synthesiser& synthesise) {
  FittedSpeech fitted;
  fitted.samples = Speak(label, text, kNormalRate, synthesise);
  fitted.natural_length = static_cast<std::int64_t>(fitted.samples.size());
  auto length = [&] { return static_cast<std::int64_t>(fitted.samples.size()); };

  // Speech does not shorten exactly in proportion to the rate, so after the
  // estimate the rate goes up step by step.
  int next = fitted.natural_length > room ? EstimateRate(kNormalRate, length(), room)
                                          : kNormalRate;
  while (length() > room) {
    if (fitted.rate == kMaxRate) {
      throw FitError(std::string(label) + ": the speech is " + std::to_string(length()) +
                     " samples long even at rate " + std::to_string(kMaxRate) + " (" +
                     std::to_string(fitted.natural_length) +
                     " at the normal rate), but its span has room for " +
                     std::to_string(room) + " samples");
    }
    fitted.rate = next;
    fitted.samples = Speak(label, text, fitted.rate, synthesise);
    next = std::min(fitted.rate + kRateStep, kMaxRate);
  }
  return fitted;
}

}  // namespace pinorama::speechgen
