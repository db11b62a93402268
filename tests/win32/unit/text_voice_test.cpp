// The wait for a phrase said by the Windows voice, through a recording
// voice: what is said, when it is purged, and why the wait ends.
#include "platform/win32/text_voice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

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

// A key and an end request, each there from the n-th look on (0: never).
struct ScriptedCuts final : SpokenTextCuts {
  ScriptedCuts(int keyAt, int endAt) : keyFrom(keyAt), endFrom(endAt) {}
  bool EndRequested() override { return endFrom != 0 && ++endLooks >= endFrom; }
  bool KeyArrived() override { return keyFrom != 0 && ++keyLooks >= keyFrom; }
  const int keyFrom, endFrom;
  int keyLooks = 0, endLooks = 0;
};

TEST(TextVoiceWait, SaysTheTextAndEndsAsTheVoiceAndTheQueueSay) {
  using Ends = RecordingVoice::Ends;
  struct Case {
    const char* name;
    Ends ends;
    bool keysCutSpeech;
    int keyFrom, endFrom;
    uint64_t limitMs;
    std::optional<SpeechWaitEnd> expected;
    bool purged;
  };
  const Case cases[] = {
      {"heard to its end", Ends::AtOnce, true, 0, 0, 10000, SpeechWaitEnd::Heard, false},
      {"a key cuts it", Ends::Never, true, 1, 0, 60000, SpeechWaitEnd::KeyPressed, true},
      {"a key waits when keys do not cut", Ends::AtOnce, false, 1, 0, 10000, SpeechWaitEnd::Heard, false},
      {"an end request cuts it, keys cutting or not", Ends::Never, false, 1, 1, 60000,
       SpeechWaitEnd::EndRequested, true},
      {"an end request comes before a key", Ends::Never, true, 1, 1, 60000, SpeechWaitEnd::EndRequested, true},
      {"a voice that never ends is given up", Ends::Never, true, 0, 0, 150, SpeechWaitEnd::TimedOut, true},
      {"a refused text is not waited for", Ends::Refuses, true, 1, 1, 60000, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingVoice voice(c.ends);
    ScriptedCuts cuts(c.keyFrom, c.endFrom);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SayAndWait(voice, "Bem-vindo ao boliche, n\xC3\xA3o?", c.limitMs, c.keysCutSpeech, cuts),
              c.expected);
    std::vector<std::wstring> expectedCalls = {L"speak Bem-vindo ao boliche, n\u00E3o?"};
    if (c.purged) expectedCalls.push_back(L"purge");
    EXPECT_EQ(voice.calls, expectedCalls);
    // Cut at once: nowhere near a limit of 60 s.
    if (c.limitMs == 60000) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    }
  }
}

TEST(TextVoiceWait, TheVoicesEndEndsTheWaitWithOrWithoutAnEndEvent) {
  for (const bool givesEvent : {true, false}) {
    SCOPED_TRACE(givesEvent ? "woken by the end event" : "the voice looked at now and then");
    RecordingVoice voice(RecordingVoice::Ends::Never, givesEvent);
    ScriptedCuts cuts(0, 0);
    std::thread finisher([&voice] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      voice.Finish();
    });
    const auto start = std::chrono::steady_clock::now();
    // Were the end not heard of, the wait would sleep to its 60 s limit.
    EXPECT_EQ(SayAndWait(voice, "Strike!", 60000, true, cuts), SpeechWaitEnd::Heard);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    finisher.join();
    EXPECT_EQ(voice.calls, std::vector<std::wstring>{L"speak Strike!"});
  }
}

TEST(TextVoiceWait, Utf8BecomesTheSystemsWideForm) {
  EXPECT_EQ(WideFromUtf8("p\xC3\xAAnalti \xE2\x82\xAC"), L"p\u00EAnalti \u20AC");
  EXPECT_EQ(WideFromUtf8("\xF0\x9F\x8E\xB3"), std::wstring(L"\xD83C\xDFB3"));  // beyond the 16-bit plane
  EXPECT_EQ(WideFromUtf8("a\xC3"), L"a\uFFFD");                                 // cut short
}

}  // namespace
}  // namespace pinorama::platform
