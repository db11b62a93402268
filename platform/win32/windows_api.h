// <windows.h> as the Windows backend takes it everywhere: without the min
// and max macros and the parts of the API it does not use.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
