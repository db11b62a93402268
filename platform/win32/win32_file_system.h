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

  int Open(const std::string& path, OpenMode mode, int& handle) override;
  int Write(int handle, const void* data, size_t size) override;
  int ReadAt(int handle, uint64_t offset, void* data, size_t size) override;
  int Size(int handle, uint64_t& size) override;
  int Truncate(int handle, uint64_t size) override;
  int Sync(int handle) override;
  int Close(int handle) override;

 private:
  // The boundary hands out small numbers; the Windows handles stay here.
  void* Find(int handle) const;
  std::map<int, void*> handles_;
  int next_ = 1;
};

// The errno value closest to a Windows error code.
int ErrnoFromWindowsError(unsigned long error);

}  // namespace pinorama::platform
