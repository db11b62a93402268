#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <cerrno>
#include <limits>

namespace pinorama::platform {

int ErrnoFromWindowsError(unsigned long error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: return EIO;
  }
}

namespace {
int LastErrno() { return ErrnoFromWindowsError(::GetLastError()); }
}  // namespace

Win32FileSystem::~Win32FileSystem() {
  for (const auto& [number, file] : handles_) ::CloseHandle(file);
}

void* Win32FileSystem::Find(int handle) const {
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : found->second;
}

int Win32FileSystem::Open(const std::string& path, OpenMode mode, int& handle) {
  // A folder is refused as such (the system would only deny access).
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return EISDIR;
  }
  DWORD access = GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  switch (mode) {
    case OpenMode::Read: access = GENERIC_READ; break;
    case OpenMode::CreateNew: disposition = CREATE_NEW; break;
    case OpenMode::Append: access = GENERIC_READ | GENERIC_WRITE; break;
  }
  HANDLE file = ::CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  if (mode == OpenMode::Append) {
    LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(file, zero, nullptr, FILE_END)) {
      const int error = LastErrno();
      ::CloseHandle(file);
      return error;
    }
  }
  handle = next_++;
  handles_[handle] = file;
  return 0;
}

int Win32FileSystem::Write(int handle, const void* data, size_t size) {
  HANDLE file = Find(handle);
  if (file == nullptr) return EBADF;
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(file, next, chunk, &written, nullptr)) return LastErrno();
    if (written == 0) return EIO;  // would loop for ever
    next += written;
    size -= written;
  }
  return 0;
}

int Win32FileSystem::ReadAt(int handle, uint64_t offset, void* data, size_t size) {
  HANDLE file = Find(handle);
  if (file == nullptr) return EBADF;
  char* next = static_cast<char*>(data);
  while (size > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(file, next, chunk, &got, &at)) {
      return ::GetLastError() == ERROR_HANDLE_EOF ? EIO : LastErrno();
    }
    if (got == 0) return EIO;  // the file is shorter
    next += got;
    offset += got;
    size -= got;
  }
  return 0;
}

int Win32FileSystem::Size(int handle, uint64_t& size) {
  HANDLE file = Find(handle);
  if (file == nullptr) return EBADF;
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(file, &length)) return LastErrno();
  size = static_cast<uint64_t>(length.QuadPart);
  return 0;
}

int Win32FileSystem::Truncate(int handle, uint64_t size) {
  HANDLE file = Find(handle);
  if (file == nullptr) return EBADF;
  if (size > static_cast<uint64_t>(std::numeric_limits<LONGLONG>::max())) return EFBIG;
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(size);
  LARGE_INTEGER previous{};
  const LARGE_INTEGER zero{};
  // Cutting moves the file pointer; appending goes on at the new end.
  if (!::SetFilePointerEx(file, zero, &previous, FILE_CURRENT)) return LastErrno();
  if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
    return LastErrno();
  }
  if (previous.QuadPart < position.QuadPart) {
    ::SetFilePointerEx(file, previous, nullptr, FILE_BEGIN);
  }
  return 0;
}

int Win32FileSystem::Sync(int handle) {
  HANDLE file = Find(handle);
  if (file == nullptr) return EBADF;
  return ::FlushFileBuffers(file) ? 0 : LastErrno();
}

int Win32FileSystem::Close(int handle) {
  HANDLE file = Find(handle);
  if (file == nullptr) return EBADF;
  handles_.erase(handle);
  return ::CloseHandle(file) ? 0 : LastErrno();
}

}  // namespace pinorama::platform
