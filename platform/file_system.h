// File operations of the results file, behind an interface so that tests can
// inject the failures the machine cannot produce on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pinorama::platform {

enum class OpenMode {
  Read,       // existing file, for reading
  // Create an empty file; fails with EEXIST if there is one.  A link to a
  // file that does not exist yet creates the file the link points to.
  CreateNew,
  Append,     // existing file, writing at its end (and reading, where allowed)
};

// Every operation returns 0 on success or an errno value.  Opening never
// waits, and what is neither a plain file nor a character device is refused
// and left as it is: a folder with EISDIR, a named pipe, a socket or a disk
// with ENXIO.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const std::string& path, OpenMode mode, int& handle) = 0;
  // Writes all of data or fails.
  virtual int Write(int handle, const void* data, size_t size) = 0;
  // Reads exactly size bytes from offset or fails (EIO when the file is
  // shorter).
  virtual int ReadAt(int handle, uint64_t offset, void* data, size_t size) = 0;
  virtual int Size(int handle, uint64_t& size) = 0;
  virtual int Truncate(int handle, uint64_t size) = 0;
  virtual int Sync(int handle) = 0;
  virtual int Close(int handle) = 0;
};

}  // namespace pinorama::platform
