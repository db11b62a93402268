// The SDL platform's ties to the system: the clock, the program's path, the
// error box, the settings file, and sounds handed to the audio side.
#include <SDL.h>

#include <iostream>
#include <optional>
#include <string>

#include "platform/posix/config_lookup.h"
#include "platform/posix/local_time.h"
#include "platform/posix/program_location.h"
#include "platform/sdl/sdl_platform_impl.h"
#include "platform/windows1252.h"

namespace pinorama::platform {

bool SdlPlatform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  return audio_.PlayWaveImage(wave, flags);
}

LocalDateTime SdlPlatform::LocalNow() { return LocalTimeNow(); }

std::string SdlPlatform::ModulePath() { return ModulePathWindows1252(); }

bool SdlPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  const std::string captionUtf8 = Windows1252ToUtf8(caption);
  const std::string textUtf8 = Windows1252ToUtf8(text);
  std::cerr << captionUtf8 << ": " << textUtf8 << '\n';
  // Without a desktop's dialog helper or the X server's own fonts SDL has
  // no box to show, and says so.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8.c_str(), textUtf8.c_str(),
                                  res_ ? res_->window.get() : nullptr) == 0;
}

std::unique_ptr<SettingsProfile> SdlPlatform::OpenSettings() {
  return std::make_unique<TextProfile>(ReadSettingsFromXdg());
}

}  // namespace pinorama::platform
