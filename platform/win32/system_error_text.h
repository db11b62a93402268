// The system's own words for a GetLastError number, for one-line reasons.
#pragma once

#include "platform/win32/windows_api.h"

#include <string>

namespace pinorama::platform {

// Without a final full stop or line end; "error N" where the system has no text.
std::string SystemErrorText(DWORD error);

}  // namespace pinorama::platform
