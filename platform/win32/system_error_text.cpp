/*
 * Turns a GetLastError number into the system's message text, or "error N" when the system has
 * none, with line ends and full stops cut from the end.
 */
#include "platform/win32/system_error_text.h"

namespace pinorama::platform {

std::string SystemErrorText(DWORD error) {
  char* text = nullptr;
  const DWORD length = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string result = length > 0 && text != nullptr ? std::string(text, length)
                                                     : "error " + std::to_string(error);
  if (text != nullptr) ::LocalFree(text);
  // Trims from the back, so "Access is denied.\r\n" ends as "Access is denied"; a text made only
  // of these characters ends empty.
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == '.')) {
    result.pop_back();
  }
  return result;
}

}  // namespace pinorama::platform
