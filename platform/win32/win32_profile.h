// The settings read with Windows' own private-profile calls.
#pragma once

#include <string>

#include "platform/settings_profile.h"

namespace pinorama::platform {

class Win32Profile : public SettingsProfile {
 public:
  // fileName as GetPrivateProfileString takes it: a bare name lives in the
  // Windows folder.
  explicit Win32Profile(std::string fileName) : fileName_(std::move(fileName)) {}
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultText, size_t bufferSize) const override;

 private:
  std::string fileName_;
};

}  // namespace pinorama::platform
