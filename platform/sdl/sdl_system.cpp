// The SDL platform's ties to the system: the clock, the program's path, the
// error box, the settings file, and sounds handed to the audio side.
#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "platform/config_lookup.h"
#include "platform/sdl/sdl_platform_impl.h"
#include "platform/sdl/windows1252.h"

namespace pinorama::platform {

bool SdlPlatform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  return audio_.PlayWaveImage(wave, flags);
}

LocalDateTime SdlPlatform::LocalNow() {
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

std::string SdlPlatform::ModulePath() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  return Utf8ToWindows1252(exe.string());
}

void SdlPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  const std::string captionUtf8 = Windows1252ToUtf8(caption);
  const std::string textUtf8 = Windows1252ToUtf8(text);
  std::cerr << captionUtf8 << ": " << textUtf8 << '\n';
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8.c_str(), textUtf8.c_str(),
                           res_ ? res_->window.get() : nullptr);
}

std::unique_ptr<SettingsProfile> SdlPlatform::OpenSettings() {
  return std::make_unique<TextProfile>(ReadSettingsFromXdg());
}

}  // namespace pinorama::platform
