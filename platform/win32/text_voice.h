// A voice of the system that says text while the game goes on (SAPI's
// voice, win32/sapi_voice.h, or the running screen reader), and the wait
// for what it says: the event pump's phrase wait, as for the speech file's
// spans (bounded, cut by a key where keys cut speech and at once by a
// request to end the program).
#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event_pump.h"

namespace pinorama::platform {

class TextVoice {
 public:
  virtual ~TextVoice() = default;
  // Starts saying the text and returns at once; false when the voice
  // refused it (nothing is being said).
  virtual bool Speak(const std::wstring& text) = 0;
  // True once everything started has been said or purged.
  virtual bool Done() = 0;
  // Signalled when the voice has finished; nullptr when it gives none (the
  // wait then looks at Done now and then).
  virtual HANDLE DoneEvent() = 0;
  // Silences what is being said and drops what is queued, at once.
  virtual void Purge() = 0;
};

// What is being said, as the pump's phrase wait asks after it.
class VoicePhrase final : public PhraseInProgress {
 public:
  explicit VoicePhrase(TextVoice& voice) : voice_(voice) {}
  PhraseProgress Progress() override {
    return voice_.Done() ? PhraseProgress::Heard : PhraseProgress::Playing;
  }

 private:
  TextVoice& voice_;
};

// The system's wide form of UTF-8 text; a malformed sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);

// Says the text and waits for its end through the waiter, no longer than
// limitMs.  Every end but Heard has purged the voice.  nullopt when the
// voice refused the text.
std::optional<SpeechWaitEnd> SayAndWait(TextVoice& voice, std::string_view utf8, uint64_t limitMs,
                                        PhraseWaiter& waiter);

}  // namespace pinorama::platform
