// The browser platform's ties to the page: the local time, the error box's
// text, the settings the page keeps and the browser's storage.
#include <iostream>
#include <vector>

#include "platform/posix/local_time.h"
#include "platform/web/web_platform_impl.h"
#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

// Maps a storage call's failure code to a FileError kind and errno number; any code other than the
// two named ones becomes Other.
FileError StorageError(int code) {
  switch (code) {
    case kStorageRefused: return FileError{FileErrorKind::DiskFull, 28};       // ENOSPC
    case kStorageDenied: return FileError{FileErrorKind::AccessDenied, 13};    // EACCES
    default: return FileError{FileErrorKind::Other, 5};                        // EIO
  }
}

}  // namespace

// The browser's libc keeps the page's time zone.
LocalDateTime WebPlatform::LocalNow() { return LocalTimeNow(); }

// Converts the caption and text from Windows-1252 to UTF-8 and writes them to standard error; the
// result is always false.
bool WebPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  std::cerr << Windows1252ToUtf8(caption) << ": " << Windows1252ToUtf8(text) << '\n';
  return false;
}

// A negative size from the page means there is no settings text, and the profile is built empty;
// otherwise that many bytes are copied out as one string.
std::unique_ptr<SettingsProfile> WebPlatform::OpenSettings() {
  const int size = pinorama_settings_size();
  if (size < 0) return std::make_unique<TextProfile>(std::nullopt);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  pinorama_settings_copy(bytes.data(), size);
  return std::make_unique<TextProfile>(std::string(bytes.begin(), bytes.end()));
}

// A size of -1 means the name is not stored, so bytes is emptied and success is returned. Any
// other negative size is reported as denied. A stored empty entry (size 0) gives an empty string,
// unlike a missing one.
FileError WebPlatform::Load(const std::string& name, std::optional<std::string>& bytes) {
  const int size = pinorama_store_size(name.c_str());
  if (size == -1) {
    bytes.reset();
    return {};
  }
  if (size < 0) return StorageError(kStorageDenied);
  std::vector<uint8_t> stored(static_cast<size_t>(size));
  pinorama_store_copy(name.c_str(), stored.data(), size);
  bytes = std::string(stored.begin(), stored.end());
  return {};
}

// Zero from the page means success; any other result goes through StorageError.
FileError WebPlatform::Store(const std::string& name, const std::string& bytes) {
  const int result = pinorama_store_put(name.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
  return result == 0 ? FileError{} : StorageError(result);
}

}  // namespace pinorama::platform
