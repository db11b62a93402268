// The browser front end: the game in a web page, its screen as rows of DOM
// text, its keys from the page's keyboard events, its sound through
// WebAudio and its results in the browser's storage.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace pinorama::platform {

std::unique_ptr<Platform> CreateWebPlatform(std::string& error);

}  // namespace pinorama::platform
