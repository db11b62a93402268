// Any settings text, prepared as both readers get it, gives the browser
// build's line reader the values the INI library gives.
#include <ini.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile_values.h"
#include "platform/web/ini_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using pinorama::platform::NormaliseProfileLines;
  // Both readers get the same normalised text, so any difference comes from the readers alone.
  const std::string lines =
      NormaliseProfileLines(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> library;
  // The status that ini_parse_string returns is ignored; only the entries its callback records are
  // compared. Each entry is recorded as section, key and value joined by newlines, and returning 1
  // lets the parse go on.
  static_cast<void>(ini_parse_string(
      lines.c_str(),
      [](void* user, const char* section, const char* key, const char* value) {
        static_cast<std::vector<std::string>*>(user)->push_back(std::string(section) + '\n' + key +
                                                                '\n' + value);
        return 1;
      },
      &library));
  std::vector<std::string> ours;
  // The line reader's entries are joined the same way, so each one can be compared with the
  // library's as a single string.
  pinorama::platform::ReadIniLines(lines, [&](std::string_view section, std::string_view key,
                                              std::string_view value) {
    ours.push_back(std::string(section) + '\n' + std::string(key) + '\n' + std::string(value));
  });
  // The two lists must match entry for entry, in the same order and number.
  if (ours != library) std::abort();
  return 0;
}
