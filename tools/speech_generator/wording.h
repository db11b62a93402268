// What the game says, phrase by phrase, as the synthesiser is given it.
#pragma once

#include <span>

#include "tools/speech_generator/layout.h"

namespace pinorama::speechgen {

// The game's phrase texts, with what the synthesiser would misread spelled
// out for it.
std::span<const PhraseWording> GameWordings();

}  // namespace pinorama::speechgen
