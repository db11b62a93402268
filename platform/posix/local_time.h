// The local date and time on a POSIX system.
#pragma once

#include "platform/platform.h"

namespace pinorama::platform {

LocalDateTime LocalTimeNow();

}  // namespace pinorama::platform
