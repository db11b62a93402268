// The display going away under the running game: the X server ending, or
// the event system failing.  Neither can be recovered from, and nothing may
// wait on a dead connection, so the program ends at once with the exit code
// of having no display (3, as when there is none at start), after one line
// on standard error.
#pragma once

namespace pinorama::platform {

inline constexpr int kExitDisplayLost = 3;

// Ends the program as above.  Safe to call from Xlib's I/O error handler.
[[noreturn]] void EndForLostDisplay();

// Makes the end of the X connection end the program as above, instead of
// Xlib's own report and exit code 1.
void WatchForLostDisplay();

}  // namespace pinorama::platform
