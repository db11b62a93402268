// File operations of the results file, behind an interface so that tests can
// inject the failures the machine cannot produce on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pinorama::platform {

// Why a file operation failed, in terms every backend can map its own codes
// to.  The error box names some kinds and the spoken reason groups them, so a
// kind is kept apart wherever the two tell it from its neighbours.
enum class FileErrorKind {
  None,
  NotFound,          // no such file, or no such folder on the way
  PathNotFound,      // something on the way is no folder, or links loop
  NotAFile,          // a folder or a device that is no file stands there
  AccessDenied,      // protected, read-only or not ours to open
  InUse,             // another program holds it (a running program's file)
  DiskFull,          // no space left, or over the user's quota
  TooLarge,          // more than the system allows in one file
  AlreadyExists,     // CreateNew found a file there
  InvalidName,       // the name is too long or not a valid name
  TooManyOpenFiles,  // the process or the system has no handle left
  Other,             // anything else, known only by its code
};

struct FileError {
  FileErrorKind kind = FileErrorKind::None;
  // The system's own code (errno on POSIX, GetLastError on Windows); the
  // error box shows it for the kinds it has no text for.
  int code = 0;

  explicit operator bool() const { return kind != FileErrorKind::None; }
  friend bool operator==(const FileError&, const FileError&) = default;
};

enum class OpenMode {
  Read,       // existing file, for reading
  // Create an empty file; fails with AlreadyExists if there is one.  A link to a
  // file that does not exist yet creates the file the link points to.
  CreateNew,
  // Existing file, writing at its end (and reading, where allowed).  The
  // file is held for this handle alone until Close: another program
  // appending meanwhile waits its turn, so that what one looks at, writes
  // and cuts back is never mixed with another's record.
  Append,
};

// How long an Append open waits for another program that holds the file
// (saving one record takes far less); past it the file is InUse.
inline constexpr unsigned kAppendWaitMs = 10000;

// Every operation returns a FileError, of kind None on success.  Opening
// never waits for a reader or a device (only for another program's append,
// see OpenMode::Append), and what is neither a plain file nor a character device is
// refused with NotAFile and left as it is: a folder, a named pipe, a socket
// or a disk.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual FileError Open(const std::string& path, OpenMode mode, int& handle) = 0;
  // Writes all of data or fails.
  virtual FileError Write(int handle, const void* data, size_t size) = 0;
  // Reads exactly size bytes from offset or fails (Other when the file is
  // shorter).
  virtual FileError ReadAt(int handle, uint64_t offset, void* data, size_t size) = 0;
  virtual FileError Size(int handle, uint64_t& size) = 0;
  virtual FileError Truncate(int handle, uint64_t size) = 0;
  virtual FileError Sync(int handle) = 0;
  virtual FileError Close(int handle) = 0;
};

}  // namespace pinorama::platform
