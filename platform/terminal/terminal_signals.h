// Signals in a terminal: the interrupt, hang-up, termination and window
// size signals are turned into bytes on a pipe that the input wait polls
// (the self-pipe trick), and a crash gives the terminal back before the
// program dies.  Signal handlers can reach only process-wide state, so this
// file keeps the little there is.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

namespace pinorama::platform {

class SignalPipe {
 public:
  // Catches SIGINT, SIGTERM, SIGHUP and SIGWINCH until destroyed; the
  // previous handlers come back then.  Installed before the screen library
  // starts, so that it leaves these signals to us.
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  bool Ok() const { return readFd_ >= 0; }
  // Readable when a signal has come.
  int Fd() const { return readFd_; }
  // The signals that came since the last call, in order.
  std::vector<int> Take();

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
};

// On SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT: writes `restore` to fd and
// sets its terminal modes back to `modes`, then lets the signal go on to
// the handler that was there before (a sanitizer's) or to its default.
class CrashRestore {
 public:
  CrashRestore(int fd, const std::string& restore, const termios& modes);
  ~CrashRestore();
  CrashRestore(const CrashRestore&) = delete;
  CrashRestore& operator=(const CrashRestore&) = delete;
};

}  // namespace pinorama::platform
