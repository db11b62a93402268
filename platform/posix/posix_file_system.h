// The results file's operations on a POSIX file system.
#pragma once

#include "platform/file_system.h"

namespace pinorama::platform {

class PosixFileSystem : public FileSystem {
 public:
  int Open(const std::string& path, OpenMode mode, int& handle) override;
  int Write(int handle, const void* data, size_t size) override;
  int ReadAt(int handle, uint64_t offset, void* data, size_t size) override;
  int Size(int handle, uint64_t& size) override;
  int Truncate(int handle, uint64_t size) override;
  int Sync(int handle) override;
  int Close(int handle) override;
};

}  // namespace pinorama::platform
