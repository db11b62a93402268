// The results file's operations on Windows files.
#pragma once

#include <map>

#include "platform/file_system.h"

namespace pinorama::platform {

class Win32FileSystem : public FileSystem {
 public:
  Win32FileSystem() = default;
  ~Win32FileSystem() override;
  Win32FileSystem(const Win32FileSystem&) = delete;
  Win32FileSystem& operator=(const Win32FileSystem&) = delete;

  FileError Open(const std::string& path, OpenMode mode, int& handle) override;
  FileError Write(int handle, const void* data, size_t size) override;
  FileError ReadAt(int handle, uint64_t offset, void* data, size_t size) override;
  FileError Size(int handle, uint64_t& size) override;
  FileError Truncate(int handle, uint64_t size) override;
  FileError Sync(int handle) override;
  FileError Close(int handle) override;

 private:
  // The boundary hands out small numbers; the Windows handles stay here.
  void* Find(int handle) const;
  std::map<int, void*> handles_;
  int next_ = 1;
};

// The kind of a Windows error code, keeping the code.
FileError FileErrorFromWindowsError(unsigned long error);

}  // namespace pinorama::platform
