// A Windows backend includes <windows.h> beside the platform boundary.  Its
// function-like and object-like macros (CreateWindow, PeekMessage, DrawText,
// WM_PAINT, ...) must not touch any name the boundary declares.  This unit is
// only compiled (-fsyntax-only) with the mingw-w64 cross compiler.
#include <windows.h>

#include "platform/exit_codes.h"
#include "platform/key_messages.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/windows1252.h"

namespace {

namespace platform = pinorama::platform;

// A backend overrides every call; any name that a macro renamed would fail
// here with "marked override, but does not override".
class WindowsBackendShape final : public platform::Platform {
 public:
  // Every body is a placeholder that returns a default value. Only the signatures matter, because
  // each `override` must still match a base declaration after <windows.h> has been preprocessed in
  // front of it.
  void SetWindowProcedure(platform::WindowProcedure*) override {}
  bool TakeMessage(platform::Message&) override { return false; }
  void WaitForMessage() override {}
  intptr_t Deliver(const platform::Message&) override { return 0; }
  intptr_t DefaultHandling(const platform::Message&) override { return 0; }
  void PostQuit(int) override {}
  bool IsKeyHeld(uint8_t) override { return false; }

  platform::SystemMetrics DisplayMetrics() override { return {}; }
  bool SelectConsoleFont(const platform::FontRequest*) override { return true; }
  platform::FontMetrics CurrentFontMetrics() override { return {}; }
  // Names such as OpenWindow, TakeMessage and DrawTextRun sit beside the CreateWindow, PeekMessage
  // and DrawText macros. A macro replaces only an identical identifier token, so these longer or
  // different names pass through the preprocessor unchanged.
  bool OpenWindow(const std::string&, int, int) override { return true; }
  void ShowConsoleWindow(bool) override {}
  void SetWindowTitle(const std::string&) override {}
  void CloseConsoleWindow() override {}
  bool WindowHasFocus() override { return true; }
  platform::Rect WindowFrame() override { return {}; }
  std::string LastError() override { return {}; }

  void Invalidate(const platform::Rect*, bool) override {}
  void RepaintNow() override {}
  platform::Rect BeginRepaint() override { return {}; }
  void EndRepaint() override {}
  void BeginDraw() override {}
  void EndDraw() override {}
  void DrawTextRun(int, int, const uint8_t*, int, platform::Rgb, platform::Rgb) override {}
  void FillArea(const platform::Rect&, platform::Rgb) override {}
  void CopyPixels(const platform::Rect&, int, int) override {}
  void CaptureWindowImage(int, int) override {}
  void DrawStretchedImage(const platform::Rect&, const platform::Rect&) override {}
  void ReleaseWindowImage() override {}
  void CreateCaretBar(int, int) override {}
  void MoveCaret(int, int) override {}
  void ShowCaretBar() override {}
  void DestroyCaretBar() override {}
  // Beep is also the name of a Win32 function, not a macro. As a member it only hides that
  // function inside this class's scope.
  void Beep(unsigned) override {}

  unsigned SendSpeechCommand(const char*, char*, unsigned) override { return 0; }
  bool PlayWaveImage(const uint8_t*, unsigned) override { return true; }

  void SleepMs(unsigned) override {}
  uint64_t MonotonicMs() override { return 0; }
  platform::LocalDateTime LocalNow() override { return {}; }
  std::string ModulePath() override { return {}; }
  bool ShowErrorBox(const std::string&, const std::string&) override { return true; }
  // A null result is enough here, because this class exists to be compiled and is never run.
  std::unique_ptr<platform::SettingsProfile> OpenSettings() override { return nullptr; }
  platform::FileSystem& Files() override { return *files_; }

 private:
  platform::FileSystem* files_ = nullptr;
};

// Our message numbers are Windows' own, so a backend can pass them through.
static_assert(platform::msg::Create == WM_CREATE);
static_assert(platform::msg::Destroy == WM_DESTROY);
static_assert(platform::msg::SetFocus == WM_SETFOCUS);
static_assert(platform::msg::KillFocus == WM_KILLFOCUS);
static_assert(platform::msg::Paint == WM_PAINT);
static_assert(platform::msg::Close == WM_CLOSE);
static_assert(platform::msg::Quit == WM_QUIT);
static_assert(platform::msg::GetMinMaxInfo == WM_GETMINMAXINFO);
static_assert(platform::msg::CopyData == WM_COPYDATA);
static_assert(platform::msg::KeyDown == WM_KEYDOWN);
static_assert(platform::msg::KeyUp == WM_KEYUP);
static_assert(platform::msg::Char == WM_CHAR);
static_assert(platform::msg::SysKeyDown == WM_SYSKEYDOWN);
static_assert(platform::msg::SysKeyUp == WM_SYSKEYUP);
static_assert(platform::msg::SysChar == WM_SYSCHAR);
static_assert(platform::msg::Timer == WM_TIMER);
static_assert(platform::msg::MouseMove == WM_MOUSEMOVE);
static_assert(platform::msg::RightButtonDown == WM_RBUTTONDOWN);
static_assert(platform::msg::RightButtonUp == WM_RBUTTONUP);
// Virtual-key codes are checked against Windows' own names even where those names differ, such as
// PrintScreen against VK_SNAPSHOT and OemSemicolon against VK_OEM_1.
static_assert(platform::vk::Cancel == VK_CANCEL);
static_assert(platform::vk::Clear == VK_CLEAR);
static_assert(platform::vk::Capital == VK_CAPITAL);
static_assert(platform::vk::PrintScreen == VK_SNAPSHOT);
static_assert(platform::vk::F4 == VK_F4);
static_assert(platform::vk::F13 == VK_F13);
static_assert(platform::vk::Menu == VK_MENU);
static_assert(platform::vk::LeftWin == VK_LWIN);
static_assert(platform::vk::Apps == VK_APPS);
static_assert(platform::vk::Numpad0 == VK_NUMPAD0);
static_assert(platform::vk::Multiply == VK_MULTIPLY);
static_assert(platform::vk::Decimal == VK_DECIMAL);
static_assert(platform::vk::Divide == VK_DIVIDE);
static_assert(platform::vk::NumLock == VK_NUMLOCK);
static_assert(platform::vk::Scroll == VK_SCROLL);
static_assert(platform::vk::OemSemicolon == VK_OEM_1);
static_assert(platform::vk::OemPlus == VK_OEM_PLUS);
static_assert(platform::vk::OemSlash == VK_OEM_2);
static_assert(platform::vk::OemGrave == VK_OEM_3);
static_assert(platform::vk::OemOpenBracket == VK_OEM_4);
static_assert(platform::vk::OemQuote == VK_OEM_7);
static_assert(platform::vk::Oem102 == VK_OEM_102);
static_assert(platform::vk::AbntC1 == 0xC1 && platform::vk::AbntC2 == 0xC2);
// These are the key-state bits that Windows reports with mouse messages, so a backend can test
// them with the same masks.
static_assert(platform::mk::LeftButton == MK_LBUTTON);
static_assert(platform::mk::RightButton == MK_RBUTTON);
static_assert(platform::mk::Shift == MK_SHIFT);
static_assert(platform::mk::Control == MK_CONTROL);
// KF_ALTDOWN, KF_REPEAT and KF_UP are flags in the high word of a keystroke message's lParam.
// Shifting them by 16 puts them where they sit in the whole lParam: KF_ALTDOWN 0x2000 becomes
// 0x20000000.
static_assert(platform::kKeyAltContext == KF_ALTDOWN << 16);
static_assert(platform::kKeyWasDown == KF_REPEAT << 16);
// KF_UP is 0x8000, so shifting it by 16 gives 0x80000000, which does not fit in a positive int.
// Widening to intptr_t before the shift avoids that overflow.
static_assert(platform::kKeyReleased == static_cast<intptr_t>(KF_UP) << 16);
// These values equal the PlaySound flags of the same names, so flags combined with | give the bits
// Windows expects.
static_assert(platform::kSndAsync == SND_ASYNC);
static_assert(platform::kSndMemory == SND_MEMORY);
static_assert(platform::kSndLoop == SND_LOOP);

}  // namespace
