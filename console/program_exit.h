// Ending the program: every end (normal, window closed, Ctrl+Break, quit
// message, failed file operation) throws ProgramExit with its exit code.
// main catches it, runs the console's end-of-run step and returns the code,
// so destructors release the window, the audio and the files.
#pragma once

namespace pinorama::console {

struct ProgramExit {
  int code = 0;
};

}  // namespace pinorama::console
