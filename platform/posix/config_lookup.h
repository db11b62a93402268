// Where the settings file "QUORVA.INI" is found on Linux.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pinorama::platform {

// The most of the settings file that is read; the rest is ignored.
constexpr size_t kMaxSettingsFileSize = size_t{1} << 20;

// The text of the settings file from the XDG configuration folders of this
// process's environment; nullopt when there is none that can be read.
std::optional<std::string> ReadSettingsFromXdg();

// The same lookup with the environment given: each argument is the value of
// $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS and $HOME, nullopt for an unset one.
std::optional<std::string> ReadSettingsFromXdg(const std::optional<std::string>& configHome,
                                               const std::optional<std::string>& configDirs,
                                               const std::optional<std::string>& home);

}  // namespace pinorama::platform
