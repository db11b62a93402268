#include "platform/posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace pinorama::platform {

int PosixFileSystem::Open(const std::string& path, OpenMode mode, int& handle) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::Read: flags |= O_RDONLY; break;
    case OpenMode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    case OpenMode::Append: flags |= O_WRONLY | O_APPEND; break;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  handle = fd;
  return 0;
}

int PosixFileSystem::Write(int handle, const void* data, size_t size) {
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

int PosixFileSystem::Size(int handle, uint64_t& size) {
  struct stat info {};
  if (::fstat(handle, &info) != 0) return errno;
  size = static_cast<uint64_t>(info.st_size);
  return 0;
}

int PosixFileSystem::Truncate(int handle, uint64_t size) {
  if (size > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return EFBIG;
  int result;
  do {
    result = ::ftruncate(handle, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int PosixFileSystem::Sync(int handle) {
  return ::fsync(handle) == 0 ? 0 : errno;
}

int PosixFileSystem::Close(int handle) {
  // Not retried on EINTR: the descriptor is gone either way on Linux.
  return ::close(handle) == 0 ? 0 : errno;
}

}  // namespace pinorama::platform
