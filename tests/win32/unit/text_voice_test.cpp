// The wait for a phrase said by the Windows voice, through a recording
// voice and the event pump's phrase wait: what is said, when it is purged,
// and why the wait ends.
#include "platform/win32/text_voice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/keyboard_script.h"

namespace pinorama::platform {
namespace {

class RecordingVoice final : public TextVoice {
 public:
  enum class Ends { AtOnce, Never, Refuses };
  explicit RecordingVoice(Ends ends, bool givesEvent = true)
      : ends_(ends), givesEvent_(givesEvent), done_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~RecordingVoice() override { ::CloseHandle(done_); }
  RecordingVoice(const RecordingVoice&) = delete;
  RecordingVoice& operator=(const RecordingVoice&) = delete;

  bool Speak(const std::wstring& text) override {
    calls.push_back(L"speak " + text);
    if (ends_ == Ends::Refuses) return false;
    if (ends_ == Ends::AtOnce) Finish();
    return true;
  }
  bool Done() override { return ::WaitForSingleObject(done_, 0) == WAIT_OBJECT_0; }
  HANDLE DoneEvent() override { return givesEvent_ ? done_ : nullptr; }
  void Purge() override {
    calls.push_back(L"purge");
    Finish();
  }
  // From any thread, as the system's voice signals its end.
  void Finish() { ::SetEvent(done_); }

  std::vector<std::wstring> calls;

 private:
  const Ends ends_;
  const bool givesEvent_;
  const HANDLE done_;
};

TEST(TextVoiceWait, SaysTheTextAndEndsAsTheVoiceAndTheQueueSay) {
  using Ends = RecordingVoice::Ends;
  const KeyScript key = PressKey(vk::Left);
  const KeyScript close = {ScriptedMessage{Message{msg::Close, 0, 0}}};
  struct Case {
    const char* name;
    Ends ends;
    bool keysCutSpeech;
    KeyScript input;  // there from the start
    uint64_t limitMs;
    std::optional<SpeechWaitEnd> expected;
    bool purged;
    uint64_t endsAtMs;  // on the waiter's clock
  };
  const Case cases[] = {
      {"heard to its end", Ends::AtOnce, true, {}, 10000, SpeechWaitEnd::Heard, false, 0},
      {"a key cuts it", Ends::Never, true, key, 60000, SpeechWaitEnd::KeyPressed, true, 0},
      {"a key waits when keys do not cut", Ends::AtOnce, false, key, 10000, SpeechWaitEnd::Heard, false, 0},
      {"an end request cuts it, keys cutting or not", Ends::Never, false, close + key, 60000,
       SpeechWaitEnd::EndRequested, true, 0},
      {"an end request comes before a key", Ends::Never, true, key + close, 60000, SpeechWaitEnd::EndRequested,
       true, 0},
      {"a voice that never ends is given up", Ends::Never, true, {}, 150, SpeechWaitEnd::TimedOut, true, 150},
      {"a refused text is not waited for", Ends::Refuses, true, key + close, 60000, std::nullopt, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingVoice voice(c.ends);
    // The event pump's phrase wait, on a clock that only the wait moves.
    HeadlessPlatform waiter;
    SoundSettings settings;
    settings.keyCutsSpeech = c.keysCutSpeech;
    waiter.ApplySoundSettings(settings);
    waiter.Script(c.input);
    EXPECT_EQ(SayAndWait(voice, "Bem-vindo ao boliche, n\xC3\xA3o?", c.limitMs, waiter), c.expected);
    std::vector<std::wstring> expectedCalls = {L"speak Bem-vindo ao boliche, n\u00E3o?"};
    if (c.purged) expectedCalls.push_back(L"purge");
    EXPECT_EQ(voice.calls, expectedCalls);
    EXPECT_EQ(waiter.Now(), c.endsAtMs);
  }
}

TEST(TextVoiceWait, Utf8BecomesTheSystemsWideForm) {
  EXPECT_EQ(WideFromUtf8("p\xC3\xAAnalti \xE2\x82\xAC"), L"p\u00EAnalti \u20AC");
  EXPECT_EQ(WideFromUtf8("\xF0\x9F\x8E\xB3"), std::wstring(L"\xD83C\xDFB3"));  // beyond the 16-bit plane
  EXPECT_EQ(WideFromUtf8("a\xC3"), L"a\uFFFD");                                 // cut short
}

}  // namespace
}  // namespace pinorama::platform
