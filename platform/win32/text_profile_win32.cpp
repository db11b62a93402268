// A settings text read the way Windows reads the settings file: the text is
// put in a temporary file that the private-profile calls then read.
#include <windows.h>

#include "platform/settings_profile.h"
#include "platform/win32/win32_profile.h"

namespace pinorama::platform {

struct TextProfile::State {
  std::string path;  // empty: no file, every key takes its default
  ~State() {
    if (!path.empty()) ::DeleteFileA(path.c_str());
  }
};

namespace {

std::string WriteTemporaryFile(const std::string& text) {
  char folder[MAX_PATH + 1] = {};
  char path[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathA(sizeof folder, folder);
  if (length == 0 || length > MAX_PATH) return {};
  if (::GetTempFileNameA(folder, "pin", 0, path) == 0) return {};
  HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ::DeleteFileA(path);
    return {};
  }
  DWORD written = 0;
  const bool ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                  written == text.size();
  ::CloseHandle(file);
  if (!ok) {
    ::DeleteFileA(path);
    return {};
  }
  return path;
}

}  // namespace

TextProfile::TextProfile(const std::optional<std::string>& text) : state_(std::make_unique<State>()) {
  if (text) state_->path = WriteTemporaryFile(*text);
}

TextProfile::~TextProfile() = default;

std::string TextProfile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, size_t bufferSize) const {
  if (state_->path.empty()) {
    if (bufferSize == 0) return {};
    return std::string(defaultText.substr(0, bufferSize - 1));
  }
  return Win32Profile(state_->path).ReadString(section, key, defaultText, bufferSize);
}

}  // namespace pinorama::platform
