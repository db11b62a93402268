#include "speech/spoken_score.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace pinorama::speech {

namespace {

void Write(console::Console& console, std::string_view text) {
  console.Output() << text;
  console.CheckIo(console.Output());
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

  // A game cannot leave this range; the words are only made for it.
  const int32_t spoken = std::clamp<int32_t>(score, 0, 1000);
  if (spoken == 1000 || spoken == 100) {
    player.Play(spoken == 1000 ? phrase_thousand : phrase_hundred);
    player.Play(phrase_points);
    return;
  }

  const auto h = static_cast<size_t>(spoken / 100);
  const auto t = static_cast<size_t>(spoken / 10 % 10);
  const auto u = static_cast<size_t>(spoken % 10);

  if (h != 0) player.Play(kHundredsPhrases[h]);
  if (t != 0) {
    if (h != 0) player.Play(phrase_and);
    if (t == 1) {
      player.Play(kTeenPhrases[u]);
      player.Play(phrase_points);
      return;
    }
    player.Play(kTensPhrases[t]);
  }
  if (u != 0 && (h != 0 || t != 0)) player.Play(phrase_and);
  if (u != 0 || spoken == 0) AnnounceDigit(console, player, static_cast<int>(u));
  player.Play(phrase_points);
}

}  // namespace pinorama::speech
