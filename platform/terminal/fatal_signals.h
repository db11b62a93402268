// The ends of the program that no message announces: a crash, and every
// signal whose default action ends the process (SIGQUIT, SIGUSR1, SIGPIPE,
// SIGALRM, the real-time signals ...) but the interrupt, hang-up and
// termination signals, which the game takes as messages (SignalPipe).
// Each first gives the terminal back and standard error with what was kept
// of it, then ends the program as the signal itself would, so that the
// shell sees the same status.  Signal handlers reach only process-wide
// state, so this file keeps the little there is.
#pragma once

#include <termios.h>

#include <string>

namespace pinorama::platform {

class FatalSignalRestore {
 public:
  // At a fatal signal: writes `restore` to fd, sets its terminal modes back
  // to `modes` and gives back the kept standard error (StderrCapture).
  // Crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) then go on to the
  // handler that was there before (a sanitizer's) or to their default.  The
  // other signals are caught only where nobody has taken or ignored them;
  // a SIGPIPE that our own write to a pipe without a reader raises is no
  // end: that write fails with EPIPE instead.
  FatalSignalRestore(int fd, const std::string& restore, const termios& modes);
  ~FatalSignalRestore();
  FatalSignalRestore(const FatalSignalRestore&) = delete;
  FatalSignalRestore& operator=(const FatalSignalRestore&) = delete;
};

}  // namespace pinorama::platform
