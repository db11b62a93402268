#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace pinorama::platform {
namespace {

constexpr std::array<int, 4> kForwarded{SIGINT, SIGTERM, SIGHUP, SIGWINCH};
constexpr std::array<int, 5> kCrashes{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// State the handlers reach.
volatile sig_atomic_t gSignalWriteFd = -1;
struct sigaction gForwardedBefore[kForwarded.size()];

int gCrashFd = -1;
char gRestore[512];
size_t gRestoreLength = 0;
termios gModes{};
struct sigaction gCrashBefore[kCrashes.size()];
volatile sig_atomic_t gCrashInstalled = 0;

void ForwardSignal(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  if (gSignalWriteFd >= 0) {
    [[maybe_unused]] const ssize_t n = write(gSignalWriteFd, &byte, 1);
  }
  errno = saved;
}

void RestoreOnCrash(int signal, siginfo_t* info, void* /*context*/) {
  if (gCrashInstalled != 0) {
    gCrashInstalled = 0;
    size_t done = 0;
    while (done < gRestoreLength) {
      const ssize_t n = write(gCrashFd, gRestore + done, gRestoreLength - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    tcsetattr(gCrashFd, TCSADRAIN, &gModes);
  }
  const auto at = std::find(kCrashes.begin(), kCrashes.end(), signal) - kCrashes.begin();
  sigaction(signal, &gCrashBefore[at], nullptr);
  // A fault comes again when the instruction is retried and now reaches
  // the handler before ours; a sent signal is sent again.
  if (info == nullptr || info->si_code <= 0 || signal == SIGABRT) raise(signal);
}

}  // namespace

SignalPipe::SignalPipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readFd_ = fds[0];
  writeFd_ = fds[1];
  gSignalWriteFd = writeFd_;
  for (size_t i = 0; i < kForwarded.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = ForwardSignal;
    sigemptyset(&action.sa_mask);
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
    if (n <= 0) break;
    signals.insert(signals.end(), buffer, buffer + n);
  }
  return signals;
}

CrashRestore::CrashRestore(int fd, const std::string& restore, const termios& modes) {
  gCrashFd = fd;
  gRestoreLength = std::min(restore.size(), sizeof gRestore);
  std::memcpy(gRestore, restore.data(), gRestoreLength);
  gModes = modes;
  for (size_t i = 0; i < kCrashes.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = RestoreOnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigaction(kCrashes[i], &action, &gCrashBefore[i]);
  }
  gCrashInstalled = 1;
}

CrashRestore::~CrashRestore() {
  gCrashInstalled = 0;
  for (size_t i = 0; i < kCrashes.size(); ++i) sigaction(kCrashes[i], &gCrashBefore[i], nullptr);
}

}  // namespace pinorama::platform
