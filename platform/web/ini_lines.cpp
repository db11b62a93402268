/*
 * Parses INI text line by line and calls the sink with the section, key and value of each key
 * line, and of each indented line that continues the last key. Lines are trimmed; empty ones and
 * those starting with ';' or '#' are skipped, '[' lines set the section, and other lines split at
 * the first '=' or ':'. A ';' after a blank starts a comment in section names and values. The
 * section and the last key are the only state carried from line to line.
 */
#include "platform/web/ini_lines.h"

#include <algorithm>
#include <string>

namespace pinorama::platform {
namespace {

constexpr size_t kMaxSectionName = 49;
constexpr size_t kMaxKeyName = 49;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view SkipLeading(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view StripTrailing(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Where the first of `stops` is, or a ';' after a blank; the end when
// neither comes.
size_t FindStopOrComment(std::string_view text, std::string_view stops) {
  bool afterBlank = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (stops.find(c) != std::string_view::npos) return i;
    // "a;b" keeps its ';', while in "a ;b" the value ends at the blank.
    if (afterBlank && c == ';') return i;
    afterBlank = IsSpace(c);
  }
  return text.size();
}

// A value's text: up to a comment, blanks dropped.
std::string_view ValueText(std::string_view text) {
  return StripTrailing(SkipLeading(text.substr(0, FindStopOrComment(text, {}))));
}

}  // namespace

void ReadIniLines(std::string_view text, const IniValueSink& sink) {
  std::string section;
  std::string previousKey;
  bool first = true;
  while (!text.empty()) {
    const size_t feed = text.find('\n');
    // The '\n' stays in raw so that removing raw.size() also consumes it.
    std::string_view raw = feed == std::string_view::npos ? text : text.substr(0, feed + 1);
    text.remove_prefix(raw.size());
    // A UTF-8 byte order mark is dropped, but only at the very start of the text.
    if (first && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
    first = false;

    const std::string_view line = SkipLeading(StripTrailing(raw));
    // An empty line counts as a comment, before it could continue a key.
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    // Leading blanks are measured against the line without its trailing blanks: "  x\n" gives 1 <
    // 3, so it is indented.
    const bool indented = line.size() < StripTrailing(raw).size();
    // This is checked before '[' and '=': after "k=a", the line "  b" sends (section, "k", "b"),
    // and an indented "[s]" is a value too.
    if (!previousKey.empty() && indented) {
      sink(section, previousKey, ValueText(line));
      continue;
    }
    if (line.front() == '[') {
      const std::string_view inside = line.substr(1);
      const size_t end = FindStopOrComment(inside, "]");
      // A '[' line with no ']' before a comment is skipped and leaves the section as it was.
      if (end < inside.size() && inside[end] == ']') {
        section.assign(inside.substr(0, std::min(end, kMaxSectionName)));
        // A new section ends any continuation of the last key.
        previousKey.clear();
      }
      continue;
    }
    const size_t separator = FindStopOrComment(line, "=:");
    // A line whose first stop is a comment, or that has no '=' or ':', is ignored and keeps the
    // previous key.
    if (separator == line.size() || (line[separator] != '=' && line[separator] != ':')) continue;
    const std::string_view key = StripTrailing(line.substr(0, separator));
    previousKey.assign(key.substr(0, kMaxKeyName));
    sink(section, key, ValueText(line.substr(separator + 1)));
  }
}

}  // namespace pinorama::platform
