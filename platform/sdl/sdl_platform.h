// The real platform on Linux: SDL2 window, SDL2_ttf glyphs from a face that
// fontconfig finds, SDL audio.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pinorama::platform {

// Initialises SDL video (no window yet).  nullptr with a one-line reason in
// error when there is no display to open a window on.
std::unique_ptr<Platform> CreateSdlPlatform(std::string& error);

// Where the speech file is looked for, in order: the current folder, the
// installed data folder, the data folder relative to the program, the
// program's folder and the one above it (a build tree).
std::vector<std::filesystem::path> SpeechSearchDirs();

// The local date and time, and the program's own path in Windows-1252, as
// the system gives them.
LocalDateTime SystemLocalNow();
std::string SystemModulePath();

}  // namespace pinorama::platform
