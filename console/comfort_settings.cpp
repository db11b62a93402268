/*
 * Reads the [PINORAMA] comfort settings into SoundSettings. Each key falls back to the default
 * already in SoundSettings when it is missing or bad, so reading never fails.
 */
#include "console/comfort_settings.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "console/display_settings.h"

namespace pinorama::console {

namespace {

constexpr std::string_view kSection = "PINORAMA";

int ReadPercent(const platform::SettingsProfile& profile, std::string_view key, int low, int high,
                int fallback) {
  // A missing key reads as empty text.
  const std::string text = ReadSettingText(profile, kSection, key, "");
  bool stoppedEarly = true;
  const int32_t value = ReadSettingNumber(text, &stoppedEarly);
  // Trailing text or a value outside low..high both give the fallback, so VELOCIDADE 20 keeps the
  // default tempo.
  if (stoppedEarly || value < low || value > high) return fallback;
  return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Characters are cast to unsigned char first, because std::toupper needs a value an
           // unsigned char can hold.
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

platform::SoundSettings ReadComfortSettings(const std::optional<std::string>& iniText) {
  return ReadComfortSettings(platform::TextProfile(iniText));
}

platform::SoundSettings ReadComfortSettings(const platform::SettingsProfile& profile) {
  platform::SoundSettings settings;
  const std::string cut = ReadSettingText(profile, kSection, "INTERROMPER", "N");
  // Only the first character counts, so "Sim" turns cutting on; an empty value leaves it off.
  settings.keyCutsSpeech = !cut.empty() && (cut[0] == 'S' || cut[0] == 's');
  settings.speechTempoPercent =
      ReadPercent(profile, "VELOCIDADE", kMinSpeechTempo, kMaxSpeechTempo, settings.speechTempoPercent);
  settings.speechVolumePercent =
      ReadPercent(profile, "VOLUMEFALA", 0, 100, settings.speechVolumePercent);
  settings.toneVolumePercent = ReadPercent(profile, "VOLUMESONS", 0, 100, settings.toneVolumePercent);
  // Only LEITOR, in any case, is accepted; the default PROPRIA and any other word keep the game's
  // voice.
  settings.screenReaderVoice =
      EqualsIgnoringCase(ReadSettingText(profile, kSection, "VOZ", "PROPRIA"), "LEITOR");
  return settings;
}

}  // namespace pinorama::console
