#include "platform/sdl/display_loss.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

namespace pinorama::platform {

namespace {

// Xlib ends the process itself when its handler returns; this one never
// does.
int OnXConnectionLost(Display* /*display*/) { EndForLostDisplay(); }

using XErrorHandlerFunction = int (*)(Display*, XErrorEvent*);
XErrorHandlerFunction earlierErrorHandler = nullptr;

// SDL ends a wait for events by sending an event to the window over a
// connection of its own.  When the window is destroyed just after, as the
// key that closes it arrives, the server may take the destroy first and
// answer the wake-up with BadWindow; nobody waits for that event any more,
// so the error is dropped rather than ending the program with Xlib's code 1.
// Every other error goes where it went before.
int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
}

}  // namespace

void EndForLostDisplay() {
  // Only async-signal-safe calls: this may run inside Xlib with its locks
  // held, and nothing of the window or audio can be released cleanly now.
  static constexpr char kLine[] = "pinorama: lost the display; the game cannot go on\n";
  static_cast<void>(::write(STDERR_FILENO, kLine, sizeof kLine - 1));
  ::_exit(kExitDisplayLost);
}

void WatchForLostDisplay() { XSetIOErrorHandler(OnXConnectionLost); }

void IgnoreWakeUpsOfClosedWindows() {
  const XErrorHandlerFunction earlier = XSetErrorHandler(OnXError);
  if (earlier != OnXError) earlierErrorHandler = earlier;
}

}  // namespace pinorama::platform
