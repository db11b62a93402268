// The results file's operations on a POSIX file system.
#pragma once

#include "platform/file_system.h"

namespace pinorama::platform {

// The kind an errno value is of; 0 is no error.
FileError FileErrorFromErrno(int errnoValue);

class PosixFileSystem : public FileSystem {
 public:
  FileError Open(const std::string& path, OpenMode mode, int& handle) override;
  FileError Write(int handle, const void* data, size_t size) override;
  FileError ReadAt(int handle, uint64_t offset, void* data, size_t size) override;
  FileError Size(int handle, uint64_t& size) override;
  FileError Truncate(int handle, uint64_t size) override;
  FileError Sync(int handle) override;
  FileError Close(int handle) override;
};

}  // namespace pinorama::platform
