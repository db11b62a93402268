// The real platform on Windows: a native window drawn with GDI, the
// multimedia command language and sounds of winmm, private-profile settings.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace pinorama::platform {

// Registers the window class (no window yet).  nullptr with a one-line
// reason in error when that fails.
std::unique_ptr<Platform> CreateWin32Platform(std::string& error);

}  // namespace pinorama::platform
