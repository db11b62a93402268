#include "platform/terminal/stderr_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace pinorama::platform {
namespace {

// The real standard error while it is kept aside, and the file that stands
// in for it; -1 when nothing is kept.  Reached from signal handlers.
std::atomic<int> gRealStderr{-1};
std::atomic<int> gKept{-1};
static_assert(std::atomic<int>::is_always_lock_free);

const char kLeftOut[] = "pinorama: more was written to standard error than was kept\n";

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
  // A library that writes on and on for hours must not fill memory: the
  // file is made its full size at once (it takes memory only as it is
  // written) and sealed against growing, so that writes past its end fail.
  const int kept = memfd_create("pinorama-stderr", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (kept < 0) return;
  if (ftruncate(kept, kStderrKeptLimit) != 0 || fcntl(kept, F_ADD_SEALS, F_SEAL_GROW) != 0) {
    close(kept);
    return;
  }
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
  // The file's offset, shared with every write made to it, is where the
  // last one ended: what lies past it is the file's unwritten size.
  const off_t written = lseek(kept, 0, SEEK_CUR);
  char buffer[4096];
  bool whole = written >= 0;
  for (off_t at = 0; at < written;) {
    const size_t wanted = static_cast<size_t>(std::min<off_t>(written - at, sizeof buffer));
    const ssize_t n = pread(kept, buffer, wanted, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(n))) {
      whole = false;
      break;
    }
    at += n;
  }
  if (whole && written >= kStderrKeptLimit) WriteAll(STDERR_FILENO, kLeftOut, sizeof kLeftOut - 1);
  close(kept);
  errno = saved;
}

}  // namespace pinorama::platform
