// Speech synthesis with libespeak-ng, one fresh process per text.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pinorama::speechgen {

// Turns a text into 16-bit mono samples at the speech file's rate, spoken at
// `rate` words a minute. Throws std::runtime_error on failure.
using Synthesiser = std::function<std::vector<std::int16_t>(std::string_view text, int rate)>;

inline constexpr std::string_view kVoiceName = "pt-br";

// The library's output for a text depends on what it synthesised before in the
// same process, and it cannot be shut down and started again in-process: so
// every call forks a child that starts espeak-ng from scratch, synthesises the
// one text and sends the samples back through a pipe. The same text and rate
// therefore give the same samples whatever was synthesised before.
// Text between [[ and ]] is read as espeak phoneme codes. No pause is added
// after the last word.
std::vector<std::int16_t> SynthesiseInChild(std::string_view text, int rate);

}  // namespace pinorama::speechgen
