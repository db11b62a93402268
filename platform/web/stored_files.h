// The results file's operations over a store of whole files by name: the
// browser's storage, which reads and writes a file's bytes whole.  Each
// Write is one write to the store, so a record is either stored whole or
// not at all; a store that refuses it (over its quota, or no storage in a
// private window) leaves what it held as it was.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace pinorama::platform {

class FileStore {
 public:
  // The file's bytes, nullopt when there is no such file.  A failure to
  // read the store is an error and leaves `bytes` alone.
  virtual FileError Load(const std::string& name, std::optional<std::string>& bytes) = 0;
  // Replaces the file's bytes, or fails and leaves it as it was.
  virtual FileError Store(const std::string& name, const std::string& bytes) = 0;

 protected:
  ~FileStore() = default;
};

class StoredFileSystem final : public FileSystem {
 public:
  explicit StoredFileSystem(FileStore& store) : store_(store) {}

  FileError Open(const std::string& path, OpenMode mode, int& handle) override;
  FileError Write(int handle, const void* data, size_t size) override;
  FileError ReadAt(int handle, uint64_t offset, void* data, size_t size) override;
  FileError Size(int handle, uint64_t& size) override;
  FileError Truncate(int handle, uint64_t size) override;
  // The store keeps what it has been given: nothing more to do.
  FileError Sync(int handle) override;
  FileError Close(int handle) override;

  // The codes given with the kinds the store itself has no code for.
  static constexpr int kBadHandle = 9;    // EBADF
  static constexpr int kPastTheEnd = 5;   // EIO
  static constexpr int kTooLarge = 27;    // EFBIG

 private:
  struct OpenFile {
    std::string name;
    bool writable = false;
  };
  // The open file's current bytes; an error when the handle is none or the
  // store cannot be read.
  FileError Contents(int handle, const OpenFile*& file, std::string& bytes);

  FileStore& store_;
  std::map<int, OpenFile> open_;
  int nextHandle_ = 3;
};

}  // namespace pinorama::platform
