#include "tools/speech_generator/wording.h"

#include <vector>

namespace pinorama::speechgen {
namespace {

// A lone "e" would be read as the letter's name, so the connecting word is
// given as phonemes.
constexpr std::string_view kAnd = "[[i]]";

std::vector<PhraseWording> ForSynthesis() {
  std::vector<PhraseWording> wordings(speech::PhraseWordings().begin(),
                                      speech::PhraseWordings().end());
  for (PhraseWording& wording : wordings) {
    for (std::string_view& piece : wording.pieces) {
      if (piece == "e") piece = kAnd;
    }
  }
  return wordings;
}

}  // namespace

std::span<const PhraseWording> GameWordings() {
  static const std::vector<PhraseWording> wordings = ForSynthesis();
  return wordings;
}

}  // namespace pinorama::speechgen
