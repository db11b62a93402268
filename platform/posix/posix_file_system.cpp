#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <thread>

namespace pinorama::platform {

namespace {

int OpenOnce(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? -errno : fd;
}

// A link whose target does not exist yet.
bool IsDanglingLink(const std::string& path) {
  struct stat link {};
  struct stat target {};
  return ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
         ::stat(path.c_str(), &target) != 0 && errno == ENOENT;
}

// Plain files and devices are written as they are (a link to /dev/full
// reports a full disk); a named pipe would wait for a reader for ever and a
// disk would be written over, so those are refused.
bool IsWritableKind(mode_t mode) { return S_ISREG(mode) || S_ISCHR(mode); }

// Takes the file for this descriptor alone (see OpenMode::Append).  A file
// system without such locks is appended to as it is; a holder that keeps
// the file longer than kAppendWaitMs makes it EWOULDBLOCK (in use).
int HoldForAppend(int fd) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAppendWaitMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK) return 0;
    if (Clock::now() >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The operations below answer 0 or an errno value; the class turns it into
// a FileError.

int OpenFile(const std::string& path, OpenMode mode, int& handle) {
  // O_NONBLOCK: opening a named pipe must not wait for the other end.
  const int common = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int fd = -1;
  switch (mode) {
    case OpenMode::Read:
      fd = OpenOnce(path, common | O_RDONLY);
      break;
    case OpenMode::CreateNew:
      fd = OpenOnce(path, common | O_WRONLY | O_CREAT | O_EXCL);
      // Creating refuses any link; writing through one makes its target.
      if (fd == -EEXIST && IsDanglingLink(path)) fd = OpenOnce(path, common | O_WRONLY | O_CREAT);
      break;
    case OpenMode::Append:
      // Read access too, so that the end of the last line can be looked at;
      // a file that may only be written is still appended to.
      fd = OpenOnce(path, common | O_RDWR | O_APPEND);
      if (fd == -EACCES) fd = OpenOnce(path, common | O_WRONLY | O_APPEND);
      break;
  }
  if (fd < 0) return -fd;

  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return error;
  }
  if (!IsWritableKind(info.st_mode)) {
    ::close(fd);
    return S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
  }
  if (mode == OpenMode::Append) {
    if (const int error = HoldForAppend(fd)) {
      ::close(fd);
      return error;
    }
  }
  // Writes wait as usual once the file is known to be one that can take them.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) static_cast<void>(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK));
  handle = fd;
  return 0;
}

int WriteFile(int handle, const void* data, size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(handle, next, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;  // would loop for ever
    next += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

int ReadAtFile(int handle, uint64_t offset, void* data, size_t size) {
  char* next = static_cast<char*>(data);
  while (size > 0) {
    if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return EINVAL;
    const ssize_t got = ::pread(handle, next, size, static_cast<off_t>(offset));
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return EIO;  // the file ends sooner
    next += got;
    offset += static_cast<uint64_t>(got);
    size -= static_cast<size_t>(got);
  }
  return 0;
}

int SizeFile(int handle, uint64_t& size) {
  struct stat info {};
  if (::fstat(handle, &info) != 0) return errno;
  size = static_cast<uint64_t>(info.st_size);
  return 0;
}

int TruncateFile(int handle, uint64_t size) {
  if (size > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return EFBIG;
  int result;
  do {
    result = ::ftruncate(handle, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// A device that has nothing to make durable (/dev/null, a terminal) answers
// that it cannot sync; what was written to it is as safe as it will be.
int SyncFile(int handle) {
  if (::fsync(handle) == 0) return 0;
  const int error = errno;
  return error == EINVAL || error == ENOTSUP ? 0 : error;
}

int CloseFile(int handle) {
  // Not retried on EINTR: the descriptor is gone either way on Linux.
  return ::close(handle) == 0 ? 0 : errno;
}

}  // namespace

FileError FileErrorFromErrno(int errnoValue) {
  FileErrorKind kind = FileErrorKind::Other;
  switch (errnoValue) {
    case 0: kind = FileErrorKind::None; break;
    case ENOENT: kind = FileErrorKind::NotFound; break;
    case ENOTDIR:
    case ELOOP: kind = FileErrorKind::PathNotFound; break;
    case EISDIR:
    case ENXIO: kind = FileErrorKind::NotAFile; break;
    case EACCES:
    case EPERM:
    case EROFS: kind = FileErrorKind::AccessDenied; break;
    case ETXTBSY:
    case EWOULDBLOCK: kind = FileErrorKind::InUse; break;
    case ENOSPC:
    case EDQUOT: kind = FileErrorKind::DiskFull; break;
    case EFBIG: kind = FileErrorKind::TooLarge; break;
    case EEXIST: kind = FileErrorKind::AlreadyExists; break;
    case ENAMETOOLONG:
    case EINVAL: kind = FileErrorKind::InvalidName; break;
    case EMFILE:
    case ENFILE: kind = FileErrorKind::TooManyOpenFiles; break;
    default: break;
  }
  return {kind, errnoValue};
}

FileError PosixFileSystem::Open(const std::string& path, OpenMode mode, int& handle) {
  return FileErrorFromErrno(OpenFile(path, mode, handle));
}

FileError PosixFileSystem::Write(int handle, const void* data, size_t size) {
  return FileErrorFromErrno(WriteFile(handle, data, size));
}

FileError PosixFileSystem::ReadAt(int handle, uint64_t offset, void* data, size_t size) {
  return FileErrorFromErrno(ReadAtFile(handle, offset, data, size));
}

FileError PosixFileSystem::Size(int handle, uint64_t& size) {
  return FileErrorFromErrno(SizeFile(handle, size));
}

FileError PosixFileSystem::Truncate(int handle, uint64_t size) {
  return FileErrorFromErrno(TruncateFile(handle, size));
}

FileError PosixFileSystem::Sync(int handle) { return FileErrorFromErrno(SyncFile(handle)); }

FileError PosixFileSystem::Close(int handle) { return FileErrorFromErrno(CloseFile(handle)); }

}  // namespace pinorama::platform
