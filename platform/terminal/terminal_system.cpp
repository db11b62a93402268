// The terminal platform's ties to the system: the clock, the program's
// path and the settings file, as on the SDL platform.
#include "platform/config_lookup.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/terminal/terminal_platform_impl.h"

namespace pinorama::platform {

LocalDateTime TerminalPlatform::LocalNow() { return SystemLocalNow(); }

std::string TerminalPlatform::ModulePath() { return SystemModulePath(); }

std::optional<std::string> TerminalPlatform::ReadSettingsFile() { return ReadSettingsFromXdg(); }

}  // namespace pinorama::platform
