/*
 * Prepares settings text for a line reader and stores the values it hands back. The map key is the
 * trimmed, upper-cased section and key, so lookups ignore case and surrounding blanks. Read then
 * applies the private-profile rules: default, quote stripping and buffer cut.
 */
#include "platform/profile_values.h"

namespace pinorama::platform {
namespace {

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

// Joined by '\n', so "[sound] volume " and "[SOUND] VOLUME" land on the same entry.
std::string ProfileKey(std::string_view section, std::string_view key) {
  std::string id = AsciiUpper(TrimBlanks(section));
  id.push_back('\n');
  id += AsciiUpper(TrimBlanks(key));
  return id;
}

}  // namespace

std::string NormaliseProfileLines(std::string_view text) {
  // Anything after the first NUL is dropped before lines are split.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
  std::string out;
  out.reserve(text.size() + 1);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without '\n' still gets one appended below.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    out.append(line.substr(0, kMaxProfileLineLength));
    out.push_back('\n');
  }
  return out;
}

void ProfileValues::Add(std::string_view section, std::string_view key, std::string_view value) {
  // emplace leaves an existing entry untouched, which is how the first occurrence wins.
  values_.emplace(ProfileKey(section, key), value);
}

std::string ProfileValues::Read(std::string_view section, std::string_view key,
                                std::string_view defaultText, size_t bufferSize) const {
  // Checked first because bufferSize - 1 below would wrap to the largest size_t.
  if (bufferSize == 0) return {};
  std::string_view value = defaultText;
  if (const auto found = values_.find(ProfileKey(section, key)); found != values_.end()) {
    value = found->second;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
  }
  // For example, "hello" with bufferSize 4 comes back as "hel".
  return std::string(value.substr(0, bufferSize - 1));
}

}  // namespace pinorama::platform
