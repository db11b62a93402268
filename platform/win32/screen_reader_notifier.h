// The running screen reader (NVDA, JAWS, Narrator) as a TextVoice: each text
// is raised as a UI Automation notification of the game's window, which the
// screen reader says in its own voice.  A screen reader tells nobody when it
// has finished, so a phrase is not waited for, and it cannot be silenced
// from here (the player's key to the screen reader does that).
#pragma once

#include <memory>
#include <optional>

#include "platform/win32/text_voice.h"

struct IRawElementProviderSimple;

namespace pinorama::platform {

// What is taken from UIAutomationCore.dll at run time: the notification is
// missing before Windows 10 1709, and mingw-w64's import library has none
// of them.
struct UiaCalls {
  HRESULT(WINAPI* raiseNotification)(IRawElementProviderSimple* element, int kind, int processing,
                                     wchar_t* text, wchar_t* activity) = nullptr;
  HRESULT(WINAPI* hostProvider)(HWND window, IRawElementProviderSimple** host) = nullptr;
  LRESULT(WINAPI* returnProvider)(HWND window, WPARAM wParam, LPARAM lParam,
                                  IRawElementProviderSimple* element) = nullptr;
};

class ScreenReaderNotifier final : public TextVoice {
 public:
  ScreenReaderNotifier(HWND window, const UiaCalls& calls);
  ~ScreenReaderNotifier() override;
  ScreenReaderNotifier(const ScreenReaderNotifier&) = delete;
  ScreenReaderNotifier& operator=(const ScreenReaderNotifier&) = delete;

  bool Speak(const std::wstring& text) override;
  bool Done() override { return true; }
  HANDLE DoneEvent() override { return nullptr; }
  void Purge() override {}

  // The window's answer to WM_GETOBJECT: its element, for UI Automation's
  // question; nullopt for any other.
  std::optional<LRESULT> AnswerGetObject(WPARAM wParam, LPARAM lParam);

 private:
  class WindowElement;
  const HWND window_;
  const UiaCalls calls_;
  WindowElement* element_;  // one reference held
};

// nullptr unless a screen reader runs (SPI_GETSCREENREADER) and the
// system's UI Automation raises notifications.
std::unique_ptr<ScreenReaderNotifier> OpenScreenReaderNotifier(HWND window);

}  // namespace pinorama::platform
