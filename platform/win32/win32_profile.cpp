/*
 * Reads one setting as text through the Windows private-profile call, from the file given at
 * construction, into a buffer of the caller's chosen size, so the result holds at most bufferSize
 * - 1 characters.
 */
#include "platform/win32/win32_profile.h"

#include <windows.h>

#include <vector>

namespace pinorama::platform {

std::string Win32Profile::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultText, size_t bufferSize) const {
  // Returning early also keeps bufferSize - 1 below from wrapping around.
  if (bufferSize == 0) return {};
  const std::string sectionName(section);
  const std::string keyName(key);
  const std::string defaultValue(defaultText);
  std::vector<char> buffer(bufferSize, '\0');
  const DWORD length = ::GetPrivateProfileStringA(sectionName.c_str(), keyName.c_str(),
                                                  defaultValue.c_str(), buffer.data(),
                                                  static_cast<DWORD>(bufferSize), fileName_.c_str());
  return std::string(buffer.data(), length < bufferSize ? length : bufferSize - 1);
}

}  // namespace pinorama::platform
