// The Windows voice (SAPI 5's ISpVoice) as a TextVoice, with COM made ready
// on the calling thread, the game's, for as long as the voice lives.
#pragma once

#include <memory>
#include <string>

#include "platform/win32/text_voice.h"

namespace pinorama::platform {

// nullptr when the system has no voice to give; `why` says what failed.
std::unique_ptr<TextVoice> OpenSapiVoice(std::string& why);

}  // namespace pinorama::platform
