// The program body on a given platform: the one path every end goes through.
#pragma once

#include "platform/platform.h"

namespace pinorama::game {

// Runs the game from the credits to the end and returns the exit code: 0 on
// the player's exit or a closed window, 1 after the error box, 255 after
// Ctrl+Break.  The console's end-of-run step runs at every end.
int RunPinorama(platform::Platform& platform);

}  // namespace pinorama::game
