// The system's own words for a GetLastError number, for one-line reasons.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace pinorama::platform {

// Without a final full stop or line end; "error N" where the system has no text.
std::string SystemErrorText(DWORD error);

}  // namespace pinorama::platform
