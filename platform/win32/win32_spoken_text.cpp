// Phrases said as text by the Windows voice (SAPI) when the player has
// chosen the screen reader's voice: waited for as the speech file's spans
// are.  Where the system has no voice to give, a box says so once and the
// game's own voice speaks from then on.
#include "platform/win32/win32_platform_impl.h"

#include <iostream>

#include "platform/speech_service.h"
#include "platform/win32/sapi_voice.h"

namespace pinorama::platform {
namespace {

constexpr wchar_t kNoWindowsVoice[] =
    L"A voz do Windows n\u00E3o p\u00F4de falar.\nO jogo fala com a sua pr\u00F3pria voz.";

}  // namespace

std::optional<SpeechWaitEnd> Win32Platform::SayPhraseText(std::string_view text) {
  if (!sound_.screenReaderVoice || textVoiceMissing_) return std::nullopt;
  std::string why;
  if (!textVoice_) textVoice_ = OpenSapiVoice(why);
  if (textVoice_) {
    struct QueueCuts final : SpokenTextCuts {
      explicit QueueCuts(Win32Platform& owner) : platform(owner) {}
      bool EndRequested() override {
        platform.GatherInput();
        return platform.EndRequestQueued();
      }
      bool KeyArrived() override {
        platform.GatherInput();
        return platform.KeyArrivalQueued();
      }
      Win32Platform& platform;
    } cuts(*this);
    const std::optional<SpeechWaitEnd> end =
        SayAndWait(*textVoice_, text, SpokenTextLimitMs(text), sound_.keyCutsSpeech, cuts);
    if (end) return end;
    why = "the SAPI voice refused to speak";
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
