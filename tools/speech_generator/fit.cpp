#include "tools/speech_generator/fit.h"

#include <algorithm>
#include <string>
#include <utility>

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
  if (fitted.natural_length <= room) return fitted;

  // Speech does not shorten exactly in proportion to the rate, so from the
  // estimate the rate walks down while it still fits, or up until it does:
  // the phrase is never spoken faster than it has to be.
  auto fits = [&](const std::vector<std::int16_t>& s) {
    return static_cast<std::int64_t>(s.size()) <= room;
  };
  int rate = EstimateRate(kNormalRate, fitted.natural_length, room);
  auto samples = Speak(label, text, rate, synthesise);
  if (fits(samples)) {
    while (rate - kRateStep > kNormalRate) {
      auto slower = Speak(label, text, rate - kRateStep, synthesise);
      if (!fits(slower)) break;
      rate -= kRateStep;
      samples = std::move(slower);
    }
  } else {
    while (!fits(samples)) {
      if (rate == kMaxRate) {
        throw FitError(std::string(label) + ": the speech is " +
                       std::to_string(samples.size()) + " samples long even at rate " +
                       std::to_string(kMaxRate) + " (" + std::to_string(fitted.natural_length) +
                       " at the normal rate), but its span has room for " +
                       std::to_string(room) + " samples");
      }
      rate = std::min(rate + kRateStep, kMaxRate);
      samples = Speak(label, text, rate, synthesise);
    }
  }
  fitted.rate = rate;
  fitted.samples = std::move(samples);
  return fitted;
}

}  // namespace pinorama::speechgen
