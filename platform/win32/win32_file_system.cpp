/*
 * Maps Windows error codes to the boundary's file error kinds and performs the file operations on
 * Windows handles. Open turns a path into a small number kept in handles_, and every other call
 * looks it up with Find first, giving kNoSuchHandle for an unknown one. Reads name their offset
 * each time, writes go at the file pointer, and Truncate puts that pointer back where it can. The
 * destructor closes every handle still open.
 */
#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <limits>

namespace pinorama::platform {

// Codes not listed become Other; the code itself is always kept, so ERROR_DISK_FULL gives
// {DiskFull, ERROR_DISK_FULL}.
FileError FileErrorFromWindowsError(unsigned long error) {
  FileErrorKind kind = FileErrorKind::Other;
  switch (error) {
    case ERROR_SUCCESS: kind = FileErrorKind::None; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: kind = FileErrorKind::AlreadyExists; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: kind = FileErrorKind::NotFound; break;
    case ERROR_DIRECTORY: kind = FileErrorKind::NotAFile; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: kind = FileErrorKind::AccessDenied; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: kind = FileErrorKind::InUse; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: kind = FileErrorKind::DiskFull; break;
    case ERROR_FILE_TOO_LARGE: kind = FileErrorKind::TooLarge; break;
    case ERROR_TOO_MANY_OPEN_FILES: kind = FileErrorKind::TooManyOpenFiles; break;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_NAME: kind = FileErrorKind::InvalidName; break;
    default: break;
  }
  return {kind, static_cast<int>(error)};
}

namespace {
FileError LastError() { return FileErrorFromWindowsError(::GetLastError()); }

// Opens the file; a file that another program has open for its own append
// (shared for reading only) is tried again until it lets go, kAppendWaitMs
// at most.
HANDLE OpenSharing(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  // Only a sharing violation is tried again, every 10 ms until the deadline; a success or any
  // other failure returns at once, its error left for LastError.
  const ULONGLONG deadline = ::GetTickCount64() + kAppendWaitMs;
  for (;;) {
    HANDLE file = ::CreateFileA(path.c_str(), access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION ||
        ::GetTickCount64() >= deadline) {
      return file;
    }
    ::Sleep(10);
  }
}
// Errors with no failing system call behind them: an unknown handle number, and a file that ends
// too early.
const FileError kNoSuchHandle{FileErrorKind::Other, ERROR_INVALID_HANDLE};
const FileError kFileShorter{FileErrorKind::Other, ERROR_HANDLE_EOF};
}  // namespace

Win32FileSystem::~Win32FileSystem() {
  for (const auto& [number, file] : handles_) ::CloseHandle(file);
}

void* Win32FileSystem::Find(int handle) const {
  const auto found = handles_.find(handle);
  return found == handles_.end() ? nullptr : found->second;
}

FileError Win32FileSystem::Open(const std::string& path, OpenMode mode, int& handle) {
  // A folder is refused as such (the system would only deny access).
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  // A path whose attributes cannot be read is still tried, so CreateNew can go on to make a
  // missing file.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {FileErrorKind::NotAFile, ERROR_DIRECTORY};
  }
  // These defaults serve CreateNew and Append: write access, readers alone shared; Read shares
  // writing too.
  DWORD access = GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  // Others may read meanwhile; only a reader lets another program write.
  DWORD share = FILE_SHARE_READ;
  switch (mode) {
    case OpenMode::Read:
      access = GENERIC_READ;
      share = FILE_SHARE_READ | FILE_SHARE_WRITE;
      break;
    case OpenMode::CreateNew: disposition = CREATE_NEW; break;
    case OpenMode::Append: access = GENERIC_READ | GENERIC_WRITE; break;
  }
  // Held for this handle alone while appending (see OpenMode::Append): the
  // end is found only once the file is ours.
  HANDLE file = OpenSharing(path, access, share, disposition);
  if (file == INVALID_HANDLE_VALUE) return LastError();
  // If the pointer cannot be moved to the end, the handle is closed and no number is given out.
  if (mode == OpenMode::Append) {
    LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(file, zero, nullptr, FILE_END)) {
      const FileError error = LastError();
      ::CloseHandle(file);
      return error;
    }
  }
  handle = next_++;
  handles_[handle] = file;
  return {};
}

FileError Win32FileSystem::Write(int handle, const void* data, size_t size) {
  HANDLE file = Find(handle);
  if (file == nullptr) return kNoSuchHandle;
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile takes a DWORD count, so large sizes go in chunks of 0x40000000 bytes: a 3 GiB
    // buffer takes three writes.
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(file, next, chunk, &written, nullptr)) return LastError();
    if (written == 0) return kFileShorter;  // would loop for ever
    next += written;
    size -= written;
  }
  return {};
}

FileError Win32FileSystem::ReadAt(int handle, uint64_t offset, void* data, size_t size) {
  HANDLE file = Find(handle);
  if (file == nullptr) return kNoSuchHandle;
  char* next = static_cast<char*>(data);
  while (size > 0) {
    // Each chunk names its own offset, split into low and high 32 bits, rather than reading at the
    // file pointer.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!::ReadFile(file, next, chunk, &got, &at)) {
      // The end of the file, reported as ERROR_HANDLE_EOF or as zero bytes read, gives
      // kFileShorter; the bytes read before it stay in data.
      return ::GetLastError() == ERROR_HANDLE_EOF ? kFileShorter : LastError();
    }
    if (got == 0) return kFileShorter;  // the file is shorter
    next += got;
    offset += got;
    size -= got;
  }
  return {};
}

FileError Win32FileSystem::Size(int handle, uint64_t& size) {
  HANDLE file = Find(handle);
  if (file == nullptr) return kNoSuchHandle;
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(file, &length)) return LastError();
  size = static_cast<uint64_t>(length.QuadPart);
  return {};
}

FileError Win32FileSystem::Truncate(int handle, uint64_t size) {
  HANDLE file = Find(handle);
  if (file == nullptr) return kNoSuchHandle;
  // LARGE_INTEGER is signed, so a larger size is refused before anything changes.
  if (size > static_cast<uint64_t>(std::numeric_limits<LONGLONG>::max())) return {FileErrorKind::TooLarge, ERROR_FILE_TOO_LARGE};
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(size);
  LARGE_INTEGER previous{};
  const LARGE_INTEGER zero{};
  // Cutting moves the file pointer; appending goes on at the new end.
  if (!::SetFilePointerEx(file, zero, &previous, FILE_CURRENT)) return LastError();
  if (!::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
    return LastError();
  }
  // SetEndOfFile leaves the pointer at the new end; it goes back only if it was before that end:
  // cutting a 100-byte file to 40 with the pointer at 100 leaves it at 40, at 20 leaves it at 20.
  if (previous.QuadPart < position.QuadPart) {
    ::SetFilePointerEx(file, previous, nullptr, FILE_BEGIN);
  }
  return {};
}

FileError Win32FileSystem::Sync(int handle) {
  HANDLE file = Find(handle);
  if (file == nullptr) return kNoSuchHandle;
  return ::FlushFileBuffers(file) ? FileError{} : LastError();
}

FileError Win32FileSystem::Close(int handle) {
  HANDLE file = Find(handle);
  if (file == nullptr) return kNoSuchHandle;
  // The number is dropped even when CloseHandle fails, so it cannot be closed twice.
  handles_.erase(handle);
  return ::CloseHandle(file) ? FileError{} : LastError();
}

}  // namespace pinorama::platform
