// The player's comfort settings of the [PINORAMA] section of "QUORVA.INI":
// cutting a phrase short with a key, speech speed, speech and tone volume,
// and whose voice says the phrases.
// The other programs that share the file ignore the section.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace pinorama::console {

inline constexpr int kMinSpeechTempo = 50;
inline constexpr int kMaxSpeechTempo = 300;

// INTERROMPER: S or s (or a word starting with it) turns it on; anything
// else leaves it off.  VELOCIDADE 50..300, VOLUMEFALA and VOLUMESONS
// 0..100: a value that is not a whole number, or is out of its range, is
// bad and means the default, as a missing key does (numbers are read as the
// other settings read theirs, so $64 is 100).  VOZ: LEITOR (any case) hands
// the phrases to the player's speech service; anything else (PROPRIA, or
// nothing) keeps the game's own voice.  Never fails.
platform::SoundSettings ReadComfortSettings(const platform::SettingsProfile& profile);
// The same over the text of a settings file (nullopt: no file).
platform::SoundSettings ReadComfortSettings(const std::optional<std::string>& iniText);

}  // namespace pinorama::console
