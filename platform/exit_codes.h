// The program's exit codes, the one list of them: the console ends the
// program with these, the backends and main() return them, and the manual
// pages, the README and the end-to-end tests quote them.
#pragma once

namespace pinorama::platform {

inline constexpr int kExitNormal = 0;    // the player quit, or closed the window
inline constexpr int kExitIoError = 1;   // a failed file operation, after the error box
inline constexpr int kExitUsage = 2;     // an unknown command-line argument
inline constexpr int kExitNoWindow = 3;  // no display, no font, no window
inline constexpr int kExitAborted = 255; // Ctrl+Break, or a quit message

}  // namespace pinorama::platform
