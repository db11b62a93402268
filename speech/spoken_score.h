// The running score spoken as recorded number words, and the digit screens.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "speech/segment_player.h"

namespace pinorama::speech {

// Clears the screen, shows the digit (0 to 9) and speaks its word.
void AnnounceDigit(console::Console& console, SegmentPlayer& player, int digit);

// Shows "PONTOS", copies score into savedScore and speaks the score (0 to
// 1000) followed by the word for points.  The screen ends showing "PONTOS",
// or only the units digit when one was spoken, with no line end after it.
void SpeakScore(console::Console& console, SegmentPlayer& player, int32_t score,
                int32_t& savedScore);

}  // namespace pinorama::speech
