// Feeds arbitrary bytes to the settings readers as the settings file's text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/comfort_settings.h"
#include "console/display_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pinorama::console;
  const std::string text(reinterpret_cast<const char*>(data), size);

  // Every colour entry starts as the first input byte, or 0 on empty input, so the prior table the
  // reader may keep varies with the input.
  ColourTable before{};
  before.fill(size > 0 ? data[0] : 0);
  // The low bit of the last byte chooses whether the font is skipped; that byte is also part of
  // the settings text.
  const bool skipFont = size > 0 && (data[size - 1] & 1) != 0;
  const DisplaySettings settings = ReadDisplaySettings(text, before, skipFont);

  if (settings.BrailleMode < 0 || settings.BrailleMode > 3) __builtin_trap();
  if (settings.MagnifyFactor < 0 || settings.MagnifyFactor > 7) __builtin_trap();
  // A font may come back only when it was not skipped, with a face of 1 to 79 characters.
  if (settings.ConsoleFont && (skipFont || settings.ConsoleFont->face.empty() ||
                               settings.ConsoleFont->face.size() > 79)) {
    __builtin_trap();
  }
  // Starting maximized is only allowed together with a font.
  if (!settings.ConsoleFont && settings.StartMaximized) __builtin_trap();

  const pinorama::platform::SoundSettings sound = ReadComfortSettings(text);
  if (sound.speechTempoPercent < kMinSpeechTempo || sound.speechTempoPercent > kMaxSpeechTempo ||
      sound.speechVolumePercent < 0 || sound.speechVolumePercent > 100 ||
      sound.toneVolumePercent < 0 || sound.toneVolumePercent > 100) {
    __builtin_trap();
  }

  bool stoppedEarly = false;
  // The number and the stop flag are discarded; this call only has to return on any text.
  static_cast<void>(ReadSettingNumber(std::string_view(text), &stoppedEarly));
  return 0;
}
