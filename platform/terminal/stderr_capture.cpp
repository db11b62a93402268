#include "platform/terminal/stderr_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace pinorama::platform {
namespace {

// The real standard error while it is kept aside, and the file that stands
// in for it; -1 when nothing is kept.  Reached from signal handlers.
std::atomic<int> gRealStderr{-1};
std::atomic<int> gKept{-1};
static_assert(std::atomic<int>::is_always_lock_free);

bool WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

StderrCapture::StderrCapture() {
  if (isatty(STDERR_FILENO) == 0 || gRealStderr.load() >= 0) return;
  const int kept = memfd_create("pinorama-stderr", MFD_CLOEXEC);
  if (kept < 0) return;
  const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (real < 0 || dup2(kept, STDERR_FILENO) < 0) {
    if (real >= 0) close(real);
    close(kept);
    return;
  }
  gKept.store(kept);
  gRealStderr.store(real);
  active_ = true;
}

StderrCapture::~StderrCapture() {
  if (active_) GiveBack();
}

void StderrCapture::GiveBack() {
  const int real = gRealStderr.exchange(-1);
  if (real < 0) return;
  const int kept = gKept.exchange(-1);
  const int saved = errno;
  dup2(real, STDERR_FILENO);
  close(real);
  // The standard error file's own offset has moved on with each write.
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = pread(kept, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(n))) break;
    at += n;
  }
  close(kept);
  errno = saved;
}

}  // namespace pinorama::platform
