#include "platform/sdl/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace pinorama::platform {

namespace {

// Xlib ends the process itself when its handler returns; this one never
// does.
int OnXConnectionLost(Display* /*display*/) { EndForLostDisplay(); }

}  // namespace

void EndForLostDisplay() {
  // Only async-signal-safe calls: this may run inside Xlib with its locks
  // held, and nothing of the window or audio can be released cleanly now.
  static constexpr char kLine[] = "pinorama: lost the display; the game cannot go on\n";
  static_cast<void>(::write(STDERR_FILENO, kLine, sizeof kLine - 1));
  ::_exit(kExitDisplayLost);
}

void WatchForLostDisplay() { XSetIOErrorHandler(OnXConnectionLost); }

}  // namespace pinorama::platform
