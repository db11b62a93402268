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

// Makes a wake-up that SDL sends to a window destroyed a moment before no
// error, instead of Xlib's report and exit code 1.  Called before SDL opens
// the display: SDL keeps the handler it finds and puts it back when it
// closes the display, which is when such an error may still arrive.
void IgnoreWakeUpsOfClosedWindows();

}  // namespace pinorama::platform
