#include "platform/win32/text_voice.h"

#include <algorithm>

#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

// How often Done is looked at for a voice without an end event.
constexpr uint64_t kDonePollMs = 50;

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  std::wstring wide;
  for (const char32_t point : DecodeUtf8(text)) {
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
                                        bool keysCutSpeech, SpokenTextCuts& cuts) {
  if (!voice.Speak(WideFromUtf8(utf8))) return std::nullopt;
  const uint64_t deadline = ::GetTickCount64() + limitMs;
  const auto cut = [&voice](SpeechWaitEnd why) {
    voice.Purge();
    return why;
  };
  for (;;) {
    if (cuts.EndRequested()) return cut(SpeechWaitEnd::EndRequested);
    if (keysCutSpeech && cuts.KeyArrived()) return cut(SpeechWaitEnd::KeyPressed);
    if (voice.Done()) return SpeechWaitEnd::Heard;
    const uint64_t now = ::GetTickCount64();
    if (now >= deadline) return cut(SpeechWaitEnd::TimedOut);
    // Woken by input for the window, by the voice's end, or by the limit.
    HANDLE done = voice.DoneEvent();
    uint64_t timeout = deadline - now;
    if (done == nullptr) timeout = std::min(timeout, kDonePollMs);
    ::MsgWaitForMultipleObjects(done != nullptr ? 1 : 0, done != nullptr ? &done : nullptr, FALSE,
                                static_cast<DWORD>(timeout), QS_ALLINPUT);
  }
}

}  // namespace pinorama::platform
