// The terminal platform's ties to the system: the clock, the program's
// path and the settings file, as on every POSIX system.
#include "platform/posix/config_lookup.h"
#include "platform/posix/local_time.h"
#include "platform/posix/program_location.h"
#include "platform/settings_profile.h"
#include "platform/terminal/terminal_platform_impl.h"

namespace pinorama::platform {

LocalDateTime TerminalPlatform::LocalNow() { return LocalTimeNow(); }

std::string TerminalPlatform::ModulePath() { return ModulePathWindows1252(); }

std::unique_ptr<SettingsProfile> TerminalPlatform::OpenSettings() {
  return std::make_unique<TextProfile>(ReadSettingsFromXdg());
}

}  // namespace pinorama::platform
