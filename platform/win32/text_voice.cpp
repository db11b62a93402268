/*
 * Turns UTF-8 into UTF-16 for the voices, and says one text on a voice while the pump waits for
 * it, purging on every end but being heard.
 */
#include "platform/win32/text_voice.h"

#include "platform/windows1252.h"

namespace pinorama::platform {

std::wstring WideFromUtf8(std::string_view text) {
  std::wstring wide;
  for (const char32_t point : DecodeUtf8(text)) {
    // Above the basic plane a point becomes a surrogate pair: U+1F600 gives rest 0xF600, so 0xD83D
    // then 0xDE00.
    if (point >= 0x10000) {
      const char32_t rest = point - 0x10000;
      wide.push_back(static_cast<wchar_t>(0xD800 + (rest >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + (rest & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(point));
    }
  }
  return wide;
}

std::optional<SpeechWaitEnd> SayAndWait(TextVoice& voice, std::string_view utf8, uint64_t limitMs,
                                        PhraseWaiter& waiter) {
  if (!voice.Speak(WideFromUtf8(utf8))) return std::nullopt;
  VoicePhrase phrase(voice);
  const SpeechWaitEnd end = waiter.WaitForPhrase(phrase, limitMs);
  // A phrase that was cut or ran out of time is silenced here.
  if (end != SpeechWaitEnd::Heard) voice.Purge();
  return end;
}

}  // namespace pinorama::platform
