// Where each piece of speech goes in the file.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "speech/phrase_texts.h"
#include "speech/phrases.h"

namespace pinorama::speechgen {

struct SampleSpan {
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t length() const { return end - start; }
  bool Contains(const SampleSpan& other) const {
    return start <= other.start && other.end <= end;
  }
  friend bool operator==(const SampleSpan&, const SampleSpan&) = default;
};

// The phrase's sample numbers; throws std::invalid_argument unless both are
// plain decimal numbers with start below end.
SampleSpan SpanOf(const speech::Phrase& phrase);

using speech::PhraseWording;

// One text to be synthesised into one stretch of the file.
struct Clip {
  std::string label;  // the phrase's name, with the piece number for pieces
  std::string_view text;
  SampleSpan span;
};

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One clip per phrase, or per gap of a phrase that holds others; sorted by
// position and never overlapping (they may touch). Throws LayoutError if a
// phrase has no wording or the wrong number of pieces, if a wording names no
// phrase, or if two spans overlap without one holding the other.
std::vector<Clip> PlanClips(std::span<const speech::Phrase> phrases,
                            std::span<const PhraseWording> wordings);

}  // namespace pinorama::speechgen
