// Phrases said as text when the player has chosen the screen reader's
// voice: by the running screen reader through UI Automation (not waited
// for: it tells no end), else by the Windows voice (SAPI), waited for as the
// speech file's spans are.  Where the system has neither, a box says so once
// and the game's own voice speaks from then on.
#include "platform/win32/win32_platform_impl.h"

#include <iostream>
#include <utility>

#include "platform/speech_service.h"
#include "platform/win32/sapi_voice.h"
#include "platform/win32/screen_reader_notifier.h"

namespace pinorama::platform {
namespace {

// How often a voice without an end event is asked whether it is done.
constexpr int kVoiceLookAgainMs = 50;

constexpr wchar_t kNoWindowsVoice[] =
    L"A voz do Windows n\u00E3o p\u00F4de falar.\nO jogo fala com a sua pr\u00F3pria voz.";

}  // namespace

std::optional<SpeechWaitEnd> Win32Platform::SayPhraseText(std::string_view text) {
  if (!sound_.screenReaderVoice || textVoiceMissing_) return std::nullopt;
  std::string why;
  if (!textVoice_) {
    auto notifier = OpenScreenReaderNotifier(window_);
    screenReader_ = notifier.get();
    if (notifier) {
      textVoice_ = std::move(notifier);
    } else {
      textVoice_ = OpenSapiVoice(why);
    }
  }
  if (textVoice_) {
    // Woken by the voice's end event; a voice without one is looked at now
    // and then.
    struct Waiter final : PhraseWaiter {
      explicit Waiter(Win32Platform& owner, TextVoice& voice) : platform(owner), event(voice.DoneEvent()) {}
      SpeechWaitEnd WaitForPhrase(PhraseInProgress& phrase, uint64_t limitMs) override {
        return platform.WaitForWatchedPhrase(phrase, limitMs, event, event != nullptr ? 0 : kVoiceLookAgainMs);
      }
      Win32Platform& platform;
      const HANDLE event;
    } waiter(*this, *textVoice_);
    const std::optional<SpeechWaitEnd> end = SayAndWait(*textVoice_, text, SpokenTextLimitMs(text), waiter);
    if (end) return end;
    why = screenReader_ != nullptr ? "the screen reader's notification was refused" : "the SAPI voice refused to speak";
    screenReader_ = nullptr;
    textVoice_.reset();
  }
  textVoiceMissing_ = true;
  std::cerr << "pinorama: no Windows voice to speak through (" << why << "); the game's own voice speaks\n";
  // Nobody sees a Windows program's standard error: the box is what the
  // player (and the screen reader) meets.
  ::MessageBoxW(window_, kNoWindowsVoice, L"Fala do jogo", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
  return std::nullopt;
}

}  // namespace pinorama::platform
