// A speech service that says text in the player's own voice: the one the
// screen reader speaks through.  Phrases are handed to it instead of played
// from the speech file, and waited for in the same way.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/event_pump.h"

namespace pinorama::platform {

class SpeechService : public PhraseInProgress {
 public:
  virtual ~SpeechService() = default;
  // Starts saying the text (UTF-8).  False when the service has gone away;
  // it says why on standard error.
  virtual bool Say(std::string_view text) = 0;
  // Silences what the service is saying for us.
  virtual void Cancel() = 0;
};

// How long a wait for a phrase of the service may last: its own end is not
// known beforehand, so the slowest rate a player may set is allowed for.
uint64_t SpokenTextLimitMs(std::string_view text);

}  // namespace pinorama::platform
