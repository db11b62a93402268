// The Windows platform's input: the native window procedure, which turns
// the system's messages into messages of the shared queue, and the two
// calls the event pump is built on.
#include <algorithm>

#include "platform/win32/win32_platform_impl.h"

#include <mmsystem.h>

#include "platform/key_messages.h"

namespace pinorama::platform {

uint8_t Win32Platform::HeldModifiers() {
  uint8_t modifiers = 0;
  if (::GetKeyState(VK_SHIFT) < 0) modifiers |= kModShift;
  if (::GetKeyState(VK_CONTROL) < 0) modifiers |= kModCtrl;
  if (::GetKeyState(VK_MENU) < 0) modifiers |= kModAlt;
  return modifiers;
}

void Win32Platform::PostNative(UINT message, WPARAM wParam, LPARAM lParam) {
  // The numbers and key codes are the system's own: nothing to translate.
  uint8_t modifiers = HeldModifiers();
  if (message == WM_KEYDOWN || message == WM_KEYUP) {
    modifiers = SwitchAliasModifiers(static_cast<uint8_t>(wParam), modifiers);
  }
  Post(Message{static_cast<uint32_t>(message), static_cast<uint32_t>(wParam),
               static_cast<intptr_t>(static_cast<uint32_t>(lParam))},
       modifiers);
}

void Win32Platform::GatherInput() {
  MSG native{};
  while (::PeekMessageA(&native, nullptr, 0, 0, PM_REMOVE)) {
    // A quit message posted to this thread, by the system or another
    // program, has no window to go to: it ends the program as the
    // console's own does.
    if (native.message == WM_QUIT) {
      PostQuit(static_cast<int>(native.wParam));
      continue;
    }
    ::TranslateMessage(&native);
    ::DispatchMessageA(&native);
  }
}

void Win32Platform::WaitForEvents(int timeoutMs) {
  int timeout = timeoutMs;
  if (phraseLookAgainMs_ > 0) {
    timeout = timeout == kNoTimeLimit ? phraseLookAgainMs_ : std::min(timeout, phraseLookAgainMs_);
  }
  pumpWait_.Wait(timeout, phraseEnd_);
}

SpeechWaitEnd Win32Platform::WaitForWatchedPhrase(PhraseInProgress& phrase, uint64_t limitMs,
                                                  HANDLE endEvent, int lookAgainMs) {
  struct Watch {
    Watch(Win32Platform& owner, HANDLE event, int lookMs) : platform(owner) {
      platform.phraseEnd_ = event;
      platform.phraseLookAgainMs_ = lookMs;
    }
    ~Watch() {
      platform.phraseEnd_ = nullptr;
      platform.phraseLookAgainMs_ = 0;
    }
    Win32Platform& platform;
  } watch(*this, endEvent, lookAgainMs);
  return WaitForPhrase(phrase, limitMs);
}

LRESULT CALLBACK Win32Platform::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Platform*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  return self->HandleNative(window, message, wParam, lParam);
}

LRESULT Win32Platform::HandleNative(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      window_ = window;
      // The console's size limits, asked once; the system asks again on
      // every move and resize and gets the same answer.
      const SystemMetrics metrics = DisplayMetrics();
      MinMaxInfo info;
      info.maxSize = Point{metrics.screenWidth, metrics.screenHeight};
      info.maxPosition = Point{0, 0};
      info.minTrackSize = Point{::GetSystemMetrics(SM_CXMINTRACK), ::GetSystemMetrics(SM_CYMINTRACK)};
      info.maxTrackSize = Point{::GetSystemMetrics(SM_CXMAXTRACK), ::GetSystemMetrics(SM_CYMAXTRACK)};
      limits_ = AskSizeLimits(info);
      limitsKnown_ = true;
      return ::DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_GETMINMAXINFO: {
      if (!limitsKnown_) break;
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMaxSize = POINT{limits_.maxSize.x, limits_.maxSize.y};
      info->ptMaxPosition = POINT{limits_.maxPosition.x, limits_.maxPosition.y};
      info->ptMinTrackSize = POINT{limits_.minTrackSize.x, limits_.minTrackSize.y};
      info->ptMaxTrackSize = POINT{limits_.maxTrackSize.x, limits_.maxTrackSize.y};
      return 0;
    }
    case WM_CREATE: {
      RECT client{};
      ::GetClientRect(window, &client);
      if (!ResizeImage(client.right, client.bottom)) {
        lastError_ = "cannot create the window image";
        return -1;
      }
      return SendCreate(lastError_) ? 0 : -1;
    }
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) {
        ResizeImage(LOWORD(lParam), HIWORD(lParam));
        Invalidate(nullptr, true);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the image covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC target = ::BeginPaint(window, &paint);
      if (target != nullptr) ShowImage(target, paint.rcPaint);
      ::EndPaint(window, &paint);
      return 0;
    }
    case WM_GETOBJECT:
      if (screenReader_ != nullptr) {
        if (const std::optional<LRESULT> answer = screenReader_->AnswerGetObject(wParam, lParam)) return *answer;
      }
      break;
    case WM_CLOSE:
      PostNative(msg::Close, 0, 0);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      PostNative(message, 0, 0);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      // Alt+F4 and F10 are left to the console, whose default handling
      // closes the window for Alt+F4; the system menu is never entered.
      PostNative(message, wParam, lParam);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_MOUSEMOVE:
      PostNative(message, wParam, lParam);
      return 0;
    case WM_RBUTTONDOWN:
      // Held outside the window, the button still reports to it.
      ::SetCapture(window);
      rightButtonCaptured_ = true;
      PostNative(message, wParam, lParam);
      return 0;
    case WM_RBUTTONUP:
      if (rightButtonCaptured_) {
        rightButtonCaptured_ = false;
        ::ReleaseCapture();
      }
      PostNative(message, wParam, lParam);
      return 0;
    case MM_MCINOTIFY:
      return 0;  // it has woken the speech wait, which asks the device itself
    case WM_CAPTURECHANGED:
      rightButtonCaptured_ = false;
      return 0;
    default:
      break;
  }
  return ::DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace pinorama::platform
