// The Windows platform's system services: time, the program's path, the
// error box, the settings file.
#include "platform/win32/win32_platform_impl.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "platform/win32/win32_profile.h"

namespace pinorama::platform {

// Copies the system's local time field by field; dayOfWeek keeps the SYSTEMTIME count, where 0 is
// Sunday.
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

// Asks for the module's file name once and keeps it in a function static; the buffer starts at
// MAX_PATH and doubles while the name fills it (260, 520, 1040 and so on), and past 32768 or on
// failure the path is empty.
const std::filesystem::path& Win32Platform::ProgramPath() {
  static const std::filesystem::path path = [] {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
      if (length == 0) return std::filesystem::path();
      // A length equal to the buffer size means the name was cut short, so only a smaller one is
      // whole.
      if (length < name.size()) {
        name.resize(length);
        return std::filesystem::path(name);
      }
      if (name.size() >= 32768) return std::filesystem::path();
      name.resize(name.size() * 2);
    }
  }();
  return path;
}

// Converts through the system ANSI code page: the first call measures, the second fills; empty
// input or a failed measure gives an empty string.
std::string Win32Platform::AnsiText(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int length = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

// The reverse of AnsiText, with the same measure-then-fill steps and the same empty result on
// failure.
std::wstring Win32Platform::WideText(const std::string& ansi) {
  if (ansi.empty()) return std::wstring();
  const int size = static_cast<int>(ansi.size());
  const int length = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring text(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, text.data(), length);
  return text;
}

// The window's title: the program's path as the console draws it.
std::string Win32Platform::ModulePath() { return AnsiText(ProgramPath().native()); }

bool Win32Platform::ShowErrorBox(const std::string& caption, const std::string& text) {
  // Written to standard error as well as shown; the result says whether the box could be shown at
  // all.
  std::cerr << caption << ": " << text << '\n';
  return ::MessageBoxA(window_, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL) != 0;
}

std::unique_ptr<SettingsProfile> Win32Platform::OpenSettings() {
  // A bare name: the system keeps the file in the Windows folder.
  return std::make_unique<Win32Profile>("QUORVA.INI");
}

}  // namespace pinorama::platform
