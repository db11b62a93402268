/*
 * Implements file handles over a FileStore that only loads and stores whole files. Open checks
 * that the file exists and records the handle's name and whether it may write. Each later call
 * reloads the bytes through Contents and changes them in memory, and a write stores them back
 * whole. Handles count up from 3 and are never handed out twice.
 */
#include "platform/web/stored_files.h"

#include <cstring>
#include <limits>

namespace pinorama::platform {

FileError StoredFileSystem::Open(const std::string& path, OpenMode mode, int& handle) {
  std::optional<std::string> bytes;
  // A store that cannot be read fails every mode before existence is even checked.
  if (const FileError error = store_.Load(path, bytes)) return error;
  switch (mode) {
    case OpenMode::Read:
    case OpenMode::Append:
      if (!bytes) return FileError{FileErrorKind::NotFound, 2};  // ENOENT
      break;
    case OpenMode::CreateNew:
      if (bytes) return FileError{FileErrorKind::AlreadyExists, 17};  // EEXIST
      // CreateNew stores an empty file at once, so the name exists before the first write.
      if (const FileError error = store_.Store(path, std::string())) return error;
      break;
  }
  handle = nextHandle_++;
  open_.emplace(handle, OpenFile{path, mode != OpenMode::Read});
  return {};
}

FileError StoredFileSystem::Contents(int handle, const OpenFile*& file, std::string& bytes) {
  const auto found = open_.find(handle);
  if (found == open_.end()) return FileError{FileErrorKind::Other, kBadHandle};
  file = &found->second;
  std::optional<std::string> stored;
  if (const FileError error = store_.Load(file->name, stored)) return error;
  // Removed meanwhile (another tab, or the player clearing the site's
  // data): written again from nothing.
  bytes = stored.value_or(std::string());
  return {};
}

FileError StoredFileSystem::Write(int handle, const void* data, size_t size) {
  const OpenFile* file = nullptr;
  std::string bytes;
  if (const FileError error = Contents(handle, file, bytes)) return error;
  if (!file->writable) return FileError{FileErrorKind::AccessDenied, kBadHandle};
  // Keeps the append within std::string::max_size.
  if (size > bytes.max_size() - bytes.size()) return FileError{FileErrorKind::TooLarge, kTooLarge};
  bytes.append(static_cast<const char*>(data), size);
  return store_.Store(file->name, bytes);
}

FileError StoredFileSystem::ReadAt(int handle, uint64_t offset, void* data, size_t size) {
  const OpenFile* file = nullptr;
  std::string bytes;
  if (const FileError error = Contents(handle, file, bytes)) return error;
  // A read must fit wholly within the bytes, with nothing partial copied. For example, offset 10
  // with size 5 on 12 bytes fails with kPastTheEnd.
  if (offset > bytes.size() || size > bytes.size() - offset) {
    return FileError{FileErrorKind::Other, kPastTheEnd};
  }
  if (size > 0) std::memcpy(data, bytes.data() + offset, size);
  return {};
}

FileError StoredFileSystem::Size(int handle, uint64_t& size) {
  const OpenFile* file = nullptr;
  std::string bytes;
  if (const FileError error = Contents(handle, file, bytes)) return error;
  size = bytes.size();
  return {};
}

FileError StoredFileSystem::Truncate(int handle, uint64_t size) {
  const OpenFile* file = nullptr;
  std::string bytes;
  if (const FileError error = Contents(handle, file, bytes)) return error;
  if (!file->writable) return FileError{FileErrorKind::AccessDenied, kBadHandle};
  // An unchanged size returns without storing; a file that grows is padded with zero bytes, and
  // sizes beyond 32 bits are refused before the resize.
  if (size == bytes.size()) return {};
  if (size > std::numeric_limits<uint32_t>::max()) return FileError{FileErrorKind::TooLarge, kTooLarge};
  bytes.resize(static_cast<size_t>(size), '\0');
  return store_.Store(file->name, bytes);
}

FileError StoredFileSystem::Sync(int handle) {
  if (!open_.contains(handle)) return FileError{FileErrorKind::Other, kBadHandle};
  return {};
}

FileError StoredFileSystem::Close(int handle) {
  if (open_.erase(handle) == 0) return FileError{FileErrorKind::Other, kBadHandle};
  return {};
}

}  // namespace pinorama::platform
