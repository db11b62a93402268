/*
 * Installs one handler for four signals that writes the signal number as a byte to a non-blocking
 * pipe, and Take reads those bytes back in the order they came. The write end lives in a global
 * that the handler can reach. The previous handlers are saved in an array parallel to kForwarded
 * and put back by the destructor.
 */
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace pinorama::platform {
namespace {

constexpr std::array<int, 4> kForwarded{SIGINT, SIGTERM, SIGHUP, SIGWINCH};

// State the handlers reach.
volatile sig_atomic_t gSignalWriteFd = -1;
struct sigaction gForwardedBefore[kForwarded.size()];

void ForwardSignal(int signal) {
  // write may change errno, and the interrupted code may be about to read it.
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  if (gSignalWriteFd >= 0) {
    [[maybe_unused]] const ssize_t n = write(gSignalWriteFd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readFd_ = fds[0];
  writeFd_ = fds[1];
  // Set before any handler is installed, so the first signal already has a pipe to go to.
  gSignalWriteFd = writeFd_;
  for (size_t i = 0; i < kForwarded.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = ForwardSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, calls such as read resume after the handler instead of failing.
    action.sa_flags = SA_RESTART;
    sigaction(kForwarded[i], &action, &gForwardedBefore[i]);
  }
}

SignalPipe::~SignalPipe() {
  if (readFd_ < 0) return;
  for (size_t i = 0; i < kForwarded.size(); ++i) {
    sigaction(kForwarded[i], &gForwardedBefore[i], nullptr);
  }
  gSignalWriteFd = -1;
  close(readFd_);
  close(writeFd_);
}

std::vector<int> SignalPipe::Take() {
  std::vector<int> signals;
  unsigned char buffer[64];
  for (;;) {
    const ssize_t n = read(readFd_, buffer, sizeof buffer);
    // 0 or -1 (EAGAIN once the non-blocking pipe is empty) ends the loop.
    if (n <= 0) break;
    signals.insert(signals.end(), buffer, buffer + n);
  }
  return signals;
}

}  // namespace pinorama::platform
