// The settings text read with the INI library's rules.  Kept as the library
// has them: ';' and '#' comments at line start, a ';' after a blank starting
// a comment inside a line, "KEY: value" read like "KEY=value", lines without
// '=' skipped, a UTF-8 byte-order mark ignored.
#include <ini.h>

#include "platform/profile_values.h"
#include "platform/settings_profile.h"

namespace pinorama::platform {

struct TextProfile::State {
  ProfileValues values;

  static int Collect(void* user, const char* section, const char* name, const char* value) {
    if (section == nullptr || name == nullptr || value == nullptr) return 1;
    static_cast<State*>(user)->values.Add(section, name, value);
    return 1;
  }
};

TextProfile::TextProfile(const std::optional<std::string>& text) : state_(std::make_unique<State>()) {
  if (!text) return;
  const std::string lines = NormaliseProfileLines(*text);
  // The result only counts the lines the library rejected; they are skipped.
  static_cast<void>(ini_parse_string(lines.c_str(), State::Collect, state_.get()));
}

TextProfile::~TextProfile() = default;

std::string TextProfile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, size_t bufferSize) const {
  return state_->values.Read(section, key, defaultText, bufferSize);
}

}  // namespace pinorama::platform
