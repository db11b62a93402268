// The terminal platform's ties to the system: the clock, the program's
// path and the settings file.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/config_lookup.h"
#include "platform/sdl/windows1252.h"
#include "platform/terminal/terminal_platform_impl.h"

namespace pinorama::platform {

LocalDateTime TerminalPlatform::LocalNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  LocalDateTime result;
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.dayOfWeek = local.tm_wday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = std::min(local.tm_sec, 59);
  result.millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return result;
}

std::string TerminalPlatform::ModulePath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  return Utf8ToWindows1252(exe.string());
}

std::optional<std::string> TerminalPlatform::ReadSettingsFile() { return ReadSettingsFromXdg(); }

}  // namespace pinorama::platform
