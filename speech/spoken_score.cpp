#include "speech/spoken_score.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "speech/phrase_texts.h"

namespace pinorama::speech {

namespace {

void Write(console::Console& console, std::string_view text) {
  console.Output() << text;
  console.CheckIo(console.Output());
}

// The digit a phrase says, or -1 for any other phrase.
int DigitOf(const Phrase& phrase) {
  const auto digit = std::find_if(kDigitPhrases.begin(), kDigitPhrases.end(),
                                  [&](const Phrase& d) { return d.name == phrase.name; });
  return digit == kDigitPhrases.end() ? -1 : static_cast<int>(digit - kDigitPhrases.begin());
}

}  // namespace

void AnnounceDigit(console::Console& console, SegmentPlayer& player, int digit) {
  console.ClearScreen();
  Write(console, std::to_string(digit));
  player.Play(kDigitPhrases.at(static_cast<size_t>(digit)));
}

void SpeakScore(console::Console& console, SegmentPlayer& player, int32_t score,
                int32_t& savedScore) {
  console.ClearScreen();
  Write(console, "PONTOS");
  savedScore = score;

  const std::vector<Phrase> phrases = ScorePhrases(score);
  if (player.SaysText()) {
    // One sentence for the speech service, on the screen the spoken parts
    // end with.
    const int units = DigitOf(phrases[phrases.size() >= 2 ? phrases.size() - 2 : 0]);
    if (units >= 0) {
      console.ClearScreen();
      Write(console, std::to_string(units));
    }
    if (player.SayText(ScoreText(score))) return;
  }
  for (const Phrase& phrase : phrases) {
    // The units digit is shown as it is said.
    const int digit = DigitOf(phrase);
    if (digit >= 0) {
      AnnounceDigit(console, player, digit);
    } else {
      player.Play(phrase);
    }
  }
}

}  // namespace pinorama::speech
