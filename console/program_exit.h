// Ending the program: every end (normal, window closed, Ctrl+Break, quit
// message, failed file operation) throws ProgramExit with its exit code.
// The program's entry catches it, runs the console's end-of-run step and
// returns the code, so destructors release the window, the audio and files.
#pragma once

namespace pinorama::console {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitIoError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoWindow = 3;  // no display, no font, no window
inline constexpr int kExitAborted = 255;

struct ProgramExit {
  int code = 0;
};

}  // namespace pinorama::console
