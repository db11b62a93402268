// The Windows platform's system services: time, the program's path, the
// error box, the settings file.
#include "platform/win32/win32_platform_impl.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "platform/win32/win32_profile.h"

namespace pinorama::platform {

LocalDateTime Win32Platform::LocalNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  LocalDateTime result;
  result.year = now.wYear;
  result.month = now.wMonth;
  result.day = now.wDay;
  result.dayOfWeek = now.wDayOfWeek;
  result.hour = now.wHour;
  result.minute = now.wMinute;
  result.second = now.wSecond;
  result.millisecond = now.wMilliseconds;
  return result;
}

std::string Win32Platform::ModulePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return std::string();
    path.resize(path.size() * 2);
  }
}

bool Win32Platform::ShowErrorBox(const std::string& caption, const std::string& text) {
  std::cerr << caption << ": " << text << '\n';
  return ::MessageBoxA(window_, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL) != 0;
}

std::unique_ptr<SettingsProfile> Win32Platform::OpenSettings() {
  // A bare name: the system keeps the file in the Windows folder.
  return std::make_unique<Win32Profile>("QUORVA.INI");
}

}  // namespace pinorama::platform
