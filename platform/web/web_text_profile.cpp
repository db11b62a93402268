// The settings text read in the browser build (see ini_lines.h).
#include "platform/profile_values.h"
#include "platform/settings_profile.h"
#include "platform/web/ini_lines.h"

namespace pinorama::platform {

struct TextProfile::State {
  ProfileValues values;
};

// Without text the profile stays empty, so every read gets its default; otherwise each key and
// value of the normalised lines is added under its section.
TextProfile::TextProfile(const std::optional<std::string>& text) : state_(std::make_unique<State>()) {
  if (!text) return;
  ReadIniLines(NormaliseProfileLines(*text),
               [this](std::string_view section, std::string_view key, std::string_view value) {
                 state_->values.Add(section, key, value);
               });
}

TextProfile::~TextProfile() = default;

// Answers only from the values gathered at construction, since the text itself is not kept.
std::string TextProfile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, size_t bufferSize) const {
  return state_->values.Read(section, key, defaultText, bufferSize);
}

}  // namespace pinorama::platform
