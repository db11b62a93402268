// Ending the program: every end (normal, window closed, Ctrl+Break, quit
// message, failed file operation) throws ProgramExit with its exit code.
// The program's entry catches it, runs the console's end-of-run step and
// returns the code, so destructors release the window, the audio and files.
#pragma once

#include "platform/exit_codes.h"

namespace pinorama::console {

using platform::kExitAborted;
using platform::kExitIoError;
using platform::kExitNoWindow;
using platform::kExitNormal;
using platform::kExitUsage;

struct ProgramExit {
  int code = 0;
};

}  // namespace pinorama::console
