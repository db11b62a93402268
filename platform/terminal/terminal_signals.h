// Signals in a terminal: the interrupt, hang-up, termination and window
// size signals are turned into bytes on a pipe that the input wait polls
// (the self-pipe trick).  The signals that end the program at once are
// fatal_signals.h's.
#pragma once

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

}  // namespace pinorama::platform
