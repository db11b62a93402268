// The words of every phrase: what the speech file's spans say, and what a
// speech service is given to say in their place.  UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "speech/phrases.h"

namespace pinorama::speech {

// What a phrase says.  A phrase whose span holds the spans of other phrases
// says one piece in each gap around them, in file order; every other phrase
// has exactly one piece.
struct PhraseWording {
  std::string_view phrase;
  std::vector<std::string_view> pieces;
};

// One wording per phrase of kAllPhrases.
std::span<const PhraseWording> PhraseWordings();

// The whole text of a phrase: its pieces, with the words of the phrases whose
// spans lie inside its own between them, in file order.  Empty for a phrase
// that has no wording.
std::string PhraseText(const Phrase& phrase);

// The phrases that say a score (clamped to 0..1000), in the order they are
// said: hundreds, tens or teens, units with "e" between them, then "pontos".
std::vector<Phrase> ScorePhrases(int32_t score);
// Their texts joined by spaces.
std::string ScoreText(int32_t score);

}  // namespace pinorama::speech
