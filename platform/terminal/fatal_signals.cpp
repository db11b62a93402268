#include "platform/terminal/fatal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/terminal/stderr_capture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace pinorama::platform {
namespace {

constexpr std::array<int, 5> kCrashes{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Every other signal whose default action ends the process, but SIGKILL
// (which cannot be caught) and SIGINT, SIGTERM and SIGHUP (SignalPipe's).
std::vector<int> EndingSignals() {
  std::vector<int> signals{SIGQUIT, SIGTRAP,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU,
                           SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  signals.push_back(SIGPWR);
#endif
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  return signals;
}

// State the handlers reach.
int gFd = -1;
char gRestore[512];
size_t gRestoreLength = 0;
termios gModes{};
std::atomic<bool> gArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction gCrashBefore[kCrashes.size()];
// The ending signals caught, and what they had before.
constexpr int kMaxSignal = 65;
struct sigaction gEndingBefore[kMaxSignal];
bool gEndingCaught[kMaxSignal] = {};

// Once for the process, whichever thread gets there first.
void GiveBackEverything() {
  if (gArmed.exchange(false)) {
    const int saved = errno;
    size_t done = 0;
    while (done < gRestoreLength) {
      const ssize_t n = write(gFd, gRestore + done, gRestoreLength - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    tcsetattr(gFd, TCSADRAIN, &gModes);
    errno = saved;
  }
  StderrCapture::GiveBack();
}

void RestoreOnCrash(int signal, siginfo_t* info, void* /*context*/) {
  GiveBackEverything();
  const auto at = std::find(kCrashes.begin(), kCrashes.end(), signal) - kCrashes.begin();
  sigaction(signal, &gCrashBefore[at], nullptr);
  // A fault comes again when the instruction is retried and now reaches
  // the handler before ours; a sent signal is sent again.
  if (info == nullptr || info->si_code <= 0 || signal == SIGABRT) raise(signal);
}

void EndOnSignal(int signal, siginfo_t* info, void* /*context*/) {
  // The kernel's SIGPIPE for a write of this process names it as the
  // sender; the write then fails with EPIPE, which its caller handles.
  if (signal == SIGPIPE && info != nullptr && info->si_code == SI_USER &&
      info->si_pid == getpid()) {
    return;
  }
  GiveBackEverything();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);  // not blocked here (SA_NODEFER): the default action at once
}

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's report ends the program without a signal when it is not
// told to abort.
void GiveBackBeforeSanitizerExit() { GiveBackEverything(); }
#endif

}  // namespace

FatalSignalRestore::FatalSignalRestore(int fd, const std::string& restore, const termios& modes) {
  gFd = fd;
  gRestoreLength = std::min(restore.size(), sizeof gRestore);
  std::memcpy(gRestore, restore.data(), gRestoreLength);
  gModes = modes;
  gArmed = true;
  struct sigaction action {};
  action.sa_sigaction = RestoreOnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  for (size_t i = 0; i < kCrashes.size(); ++i) sigaction(kCrashes[i], &action, &gCrashBefore[i]);
  action.sa_sigaction = EndOnSignal;
  action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_RESTART;
  for (const int signal : EndingSignals()) {
    struct sigaction before {};
    if (signal >= kMaxSignal || sigaction(signal, nullptr, &before) != 0) continue;
    const bool untouched = (before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_DFL;
    if (!untouched || sigaction(signal, &action, &gEndingBefore[signal]) != 0) continue;
    gEndingCaught[signal] = true;
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(GiveBackBeforeSanitizerExit);
#endif
}

FatalSignalRestore::~FatalSignalRestore() {
  gArmed = false;
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(nullptr);
#endif
  for (size_t i = 0; i < kCrashes.size(); ++i) sigaction(kCrashes[i], &gCrashBefore[i], nullptr);
  for (int signal = 0; signal < kMaxSignal; ++signal) {
    if (!gEndingCaught[signal]) continue;
    sigaction(signal, &gEndingBefore[signal], nullptr);
    gEndingCaught[signal] = false;
  }
}

}  // namespace pinorama::platform
