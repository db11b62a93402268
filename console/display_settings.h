// The display settings that the console takes from "QUORVA.INI".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/settings_profile.h"

namespace pinorama::console {

using ColourTable = std::array<uint8_t, 16>;

constexpr ColourTable IdentityColourMap() {
  ColourTable map{};
  for (int i = 0; i < 16; ++i) map[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  return map;
}

struct DisplaySettings {
  ColourTable ColourMap = IdentityColourMap();
  uint8_t ColoursFlag = 1;  // CORESFIXAS: read, and acted on by nothing here
  bool ScrollByBlit = false;
  uint8_t TextAttribute = 0x0F;
  int BrailleMode = 0;
  int MagnifyFactor = 2;
  // The face the console asks for; nullopt draws with the stock fixed font.
  std::optional<platform::FontRequest> ConsoleFont;
  bool StartMaximized = false;
};

// Reads the settings through the platform's profile reading.  colourMap is
// the map before reading: entries the TABCORES list does not reach keep
// their values.  Never fails and never reads outside its input, whatever
// the file holds.
DisplaySettings ReadDisplaySettings(const platform::SettingsProfile& profile,
                                    const ColourTable& colourMap,
                                    bool skipFontSettings = false);
// The same over the text of a settings file (nullopt: there is no file,
// every key takes its default).
DisplaySettings ReadDisplaySettings(const std::optional<std::string>& iniText,
                                    const ColourTable& colourMap,
                                    bool skipFontSettings = false);

// The integer conversion the settings use: leading blanks, optional sign,
// decimal digits or hex after $, x, X, 0x, 0X.  stoppedEarly tells whether
// a character other than those ended the reading (an empty text counts).
int32_t ReadSettingNumber(std::string_view text, bool* stoppedEarly = nullptr);

// One key of the settings as the profile reading gives it (quotes removed,
// at most 79 characters), or defaultText when it is not there.
std::string ReadSettingText(const platform::SettingsProfile& profile, std::string_view section,
                            std::string_view key, std::string_view defaultText);

}  // namespace pinorama::console
