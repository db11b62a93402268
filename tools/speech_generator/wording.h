// What the game says, phrase by phrase, in Brazilian Portuguese.
#pragma once

#include <span>

#include "tools/speech_generator/layout.h"

namespace pinorama::speechgen {

std::span<const PhraseWording> GameWordings();

}  // namespace pinorama::speechgen
