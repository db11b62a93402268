// File operations of the results file, behind an interface so that tests can
// inject the failures the machine cannot produce on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pinorama::platform {

enum class OpenMode {
  Read,       // existing file, for reading
  CreateNew,  // create an empty file; fails with EEXIST if there is one
  Append,     // existing file, writing at its end
};

// Every operation returns 0 on success or an errno value.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int Open(const std::string& path, OpenMode mode, int& handle) = 0;
  // Writes all of data or fails.
  virtual int Write(int handle, const void* data, size_t size) = 0;
  virtual int Size(int handle, uint64_t& size) = 0;
  virtual int Truncate(int handle, uint64_t size) = 0;
  virtual int Sync(int handle) = 0;
  virtual int Close(int handle) = 0;
};

}  // namespace pinorama::platform
