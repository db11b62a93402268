#include "console/display_settings.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace pinorama::console {

namespace {

// Every key is read into an 80-byte buffer, so at most 79 characters arrive.
constexpr size_t kValueBuffer = 80;
// AMPLIF is read with room for one character only.
constexpr size_t kMagnifyBuffer = 2;

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The settings as the platform's profile reading gives them, each into a
// buffer of kValueBuffer bytes unless told otherwise.
class Profile {
 public:
  explicit Profile(const platform::SettingsProfile& profile) : profile_(profile) {}
  std::string Read(std::string_view section, std::string_view key, std::string_view defaultText,
                   size_t bufferSize = kValueBuffer) const {
    return profile_.ReadString(section, key, defaultText, bufferSize);
  }

 private:
  const platform::SettingsProfile& profile_;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A character of a value, or NUL past its end (as the value buffer holds it).
char CharAt(const std::string& value, size_t index) {
  return index < value.size() ? value[index] : '\0';
}

void ReadColourList(const std::string& value, ColourTable& colourMap) {
  const std::string list = value + ",";
  std::string_view s = list;
  for (size_t i = 0; i < colourMap.size(); ++i) {
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) break;
    // The comma is found in the untrimmed rest but the item is cut from the
    // trimmed one: a blank after a comma makes the item run over the next
    // comma, which ends the list there.
    std::string_view trimmed = s;
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= 32) trimmed.remove_prefix(1);
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= 32) trimmed.remove_suffix(1);
    const std::string_view item = trimmed.substr(0, comma);
    bool stoppedEarly = false;
    colourMap[i] = static_cast<uint8_t>(ReadSettingNumber(item, &stoppedEarly) & 0xFF);
    if (stoppedEarly) break;
    s.remove_prefix(comma + 1);
  }
}

// Font numbers are held to what a screen can show: a cell of 1000 pixels is
// already larger than any display, and a weight runs from 0 to 1000.  The
// sign of a size is kept (a negative height asks for the character height
// without the line gap) and can always be turned over.
constexpr int32_t kMaxFontSize = 1000;
constexpr int32_t kMaxFontWeight = 1000;

int32_t ReadFontSize(const std::string& value) {
  return std::clamp(ReadSettingNumber(value), -kMaxFontSize, kMaxFontSize);
}

int16_t ReadShortNumber(const std::string& value) {
  return static_cast<int16_t>(static_cast<uint16_t>(ReadSettingNumber(value) & 0xFFFF));
}

}  // namespace

int32_t ReadSettingNumber(std::string_view text, bool* stoppedEarly) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  bool hex = false;
  if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
    hex = true;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    hex = true;
    pos += 2;
  }

  // Held unsigned so that no input overflows; a digit that would take the
  // number past 32 bits ends the reading like any other bad character.
  uint32_t magnitude = 0;
  size_t digits = 0;
  for (; pos < text.size(); ++pos, ++digits) {
    if (hex) {
      const int digit = HexDigit(text[pos]);
      if (digit < 0 || magnitude > 0x0FFFFFFFu) break;
      magnitude = (magnitude << 4) | static_cast<uint32_t>(digit);
    } else {
      const char c = text[pos];
      if (c < '0' || c > '9') break;
      const auto digit = static_cast<uint32_t>(c - '0');
      const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
      if (magnitude > (limit - digit) / 10) break;
      magnitude = magnitude * 10 + digit;
    }
  }

  const bool early = pos < text.size() || digits == 0;
  if (stoppedEarly != nullptr) *stoppedEarly = early;
  if (!early && negative) magnitude = 0u - magnitude;
  return static_cast<int32_t>(magnitude);
}

std::string ReadSettingText(const platform::SettingsProfile& profile, std::string_view section,
                            std::string_view key, std::string_view defaultText) {
  return Profile(profile).Read(section, key, defaultText);
}

DisplaySettings ReadDisplaySettings(const std::optional<std::string>& iniText,
                                    const ColourTable& colourMap, bool skipFontSettings) {
  return ReadDisplaySettings(platform::TextProfile(iniText), colourMap, skipFontSettings);
}

DisplaySettings ReadDisplaySettings(const platform::SettingsProfile& settingsProfile,
                                    const ColourTable& colourMap, bool skipFontSettings) {
  const Profile profile(settingsProfile);
  DisplaySettings settings;
  settings.ColourMap = colourMap;
  settings.ColoursFlag = 1;
  settings.ScrollByBlit = false;
  int16_t background = 0;
  int16_t foreground = 7;
  settings.StartMaximized = false;

  if (const std::string v = profile.Read("VIDEO", "TABCORES", "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
      !v.empty()) {
    ReadColourList(v, settings.ColourMap);
  }
  if (const std::string v = profile.Read("VIDEO", "CORESFIXAS", "N"); !v.empty() && AsciiUpper(v[0]) == 'S') {
    settings.ColoursFlag = 0;
  }
  if (const std::string v = profile.Read("VIDEO", "LENTO", "N"); !v.empty() && AsciiUpper(v[0]) == 'S') {
    settings.ScrollByBlit = true;
  }
  if (const std::string v = profile.Read("VIDEO", "CORFUNDO", "0"); !v.empty()) background = ReadShortNumber(v);
  if (const std::string v = profile.Read("VIDEO", "CORLETRA", "15"); !v.empty()) foreground = ReadShortNumber(v);
  // A foreground of 16 or more is not masked to its nibble and spills into
  // the background bits.
  settings.TextAttribute = static_cast<uint8_t>(((static_cast<unsigned>(background) & 15u) * 16u) |
                                                (static_cast<unsigned>(foreground) & 255u));

  settings.BrailleMode = 0;
  if (const std::string v = profile.Read("BRAILLE", "MODO", "0"); !v.empty()) {
    settings.BrailleMode = static_cast<unsigned char>(v[0]) & 3;
  }
  settings.MagnifyFactor = 2;
  if (const std::string v = profile.Read("VIDEO", "AMPLIF", "2", kMagnifyBuffer); !v.empty()) {
    settings.MagnifyFactor = static_cast<unsigned char>(v[0]) & 7;
  }

  settings.ConsoleFont.reset();
  if (skipFontSettings) return settings;
  std::string face = profile.Read("VIDEO", "FONTE", "Lucida Console");
  if (face.empty()) return settings;

  platform::FontRequest font;
  font.face = std::move(face);
  font.width = 12;
  font.height = 18;
  font.weight = 700;
  if (const std::string v = profile.Read("VIDEO", "LARGURALETRA", "9"); !v.empty()) font.width = ReadFontSize(v);
  if (const std::string v = profile.Read("VIDEO", "ALTURALETRA", "22"); !v.empty()) font.height = ReadFontSize(v);
  if (const std::string v = profile.Read("VIDEO", "PESOLETRA", "700"); !v.empty()) font.weight = std::clamp(ReadSettingNumber(v), 0, kMaxFontWeight);
  // The second character is the one tested: "SIM" and "NAO" both start
  // maximized, "NS" does not.
  if (const std::string v = profile.Read("VIDEO", "CANTOTELA", "SIM"); !v.empty()) {
    settings.StartMaximized = AsciiUpper(CharAt(v, 1)) != 'S';
  }
  settings.ConsoleFont = std::move(font);
  return settings;
}

}  // namespace pinorama::console
