// The settings form of the page reads "QUORVA.INI" through the game's own
// reading of it: the page asks here, before the game starts, what a text
// of settings means, and shows that in its form.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "console/comfort_settings.h"
#include "console/display_settings.h"
#include "platform/windows1252.h"

namespace {

std::string JsonText(const std::string& utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

// The settings of `size` bytes of settings text (size < 0: no file) as a
// JSON object of the form's fields, in a buffer kept until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* pinorama_read_settings(const char* bytes, int size) {
  namespace console = pinorama::console;
  std::optional<std::string> text;
  if (size >= 0) text = std::string(bytes, static_cast<size_t>(size));
  const console::DisplaySettings display =
      console::ReadDisplaySettings(text, console::IdentityColourMap());
  const pinorama::platform::SoundSettings sound = console::ReadComfortSettings(text);

  std::string colours;
  if (display.ColourMap != console::IdentityColourMap()) {
    for (size_t i = 0; i < display.ColourMap.size(); ++i) {
      if (i > 0) colours += ',';
      colours += std::to_string(display.ColourMap[i]);
    }
  }
  static std::string json;
  json = "{\"CORFUNDO\":" + std::to_string(display.TextAttribute >> 4) +
         ",\"CORLETRA\":" + std::to_string(display.TextAttribute & 15) +
         ",\"TABCORES\":" + JsonText(colours) +
         ",\"AMPLIF\":" + std::to_string(display.MagnifyFactor) +
         ",\"FONTE\":" +
         JsonText(display.ConsoleFont ? pinorama::platform::Windows1252ToUtf8(display.ConsoleFont->face) : "") +
         ",\"PESOLETRA\":" + std::to_string(display.ConsoleFont ? display.ConsoleFont->weight : 400) +
         ",\"MODO\":" + std::to_string(display.BrailleMode) +
         ",\"INTERROMPER\":" + (sound.keyCutsSpeech ? "true" : "false") +
         ",\"VELOCIDADE\":" + std::to_string(sound.speechTempoPercent) +
         ",\"VOLUMEFALA\":" + std::to_string(sound.speechVolumePercent) +
         ",\"VOLUMESONS\":" + std::to_string(sound.toneVolumePercent) +
         ",\"VOZ\":" + (sound.screenReaderVoice ? "\"LEITOR\"" : "\"PROPRIA\"") + "}";
  return json.c_str();
}
