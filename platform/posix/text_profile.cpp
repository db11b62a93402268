// The settings text read with the INI library's rules.
#include <ini.h>

#include <map>

#include "platform/settings_profile.h"

namespace pinorama::platform {

namespace {

// The library is built to read lines of at most 199 characters and hands the
// rest of a longer line back as a line of its own, which could then be taken
// for a key.  Lines are cut well below that instead; a key and the 79
// characters that can arrive of its value fit easily.
constexpr size_t kMaxLineLength = 190;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Prepares the text for the INI library so that it reads it the way the
// settings files are meant to be read:
// - the text ends at a NUL byte (the library sees a C string anyway);
// - leading blanks are dropped, so an indented key is a key and never the
//   continuation of the key above it;
// - over-long lines are cut (see kMaxLineLength).
// Kept as the library has them: ';' and '#' comments at line start, a ';'
// after a blank starting a comment inside a line, "KEY: value" read like
// "KEY=value", lines without '=' skipped, a UTF-8 byte-order mark ignored.
std::string NormaliseLines(std::string_view text) {
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::string out;
  out.reserve(text.size() + 1);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    out.append(line.substr(0, kMaxLineLength));
    out.push_back('\n');
  }
  return out;
}

std::string ProfileKey(std::string_view section, std::string_view key) {
  std::string id = AsciiUpper(TrimBlanks(section));
  id.push_back('\n');
  id += AsciiUpper(TrimBlanks(key));
  return id;
}

}  // namespace

// The values of the file, first occurrence of each key, indexed by upper-case
// "SECTION\nKEY".
struct TextProfile::State {
  std::map<std::string, std::string> values;

  static int Collect(void* user, const char* section, const char* name, const char* value) {
    if (section == nullptr || name == nullptr || value == nullptr) return 1;
    auto& values = static_cast<State*>(user)->values;
    values.emplace(ProfileKey(section, name), value);  // an earlier key is kept
    return 1;
  }
};

TextProfile::TextProfile(const std::optional<std::string>& text) : state_(std::make_unique<State>()) {
  if (!text) return;
  const std::string lines = NormaliseLines(*text);
  // The result only counts the lines the library rejected; they are skipped.
  static_cast<void>(ini_parse_string(lines.c_str(), State::Collect, state_.get()));
}

TextProfile::~TextProfile() = default;

// One pair of matching quotes around a value is removed.
std::string TextProfile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultText, size_t bufferSize) const {
  if (bufferSize == 0) return {};
  std::string_view value = defaultText;
  if (const auto found = state_->values.find(ProfileKey(section, key)); found != state_->values.end()) {
    value = found->second;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
  }
  return std::string(value.substr(0, bufferSize - 1));
}

}  // namespace pinorama::platform
