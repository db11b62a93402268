// The program body on a given platform: the one path every end goes through.
#pragma once

#include "platform/platform.h"

namespace pinorama::game {

// Runs the game from the credits to the end and returns the exit code
// (platform/exit_codes.h): kExitNormal on the player's exit or a closed
// window, kExitIoError after the error box, kExitAborted after Ctrl+Break.
// The console's end-of-run step runs at every end.
int RunPinorama(platform::Platform& platform);

}  // namespace pinorama::game
