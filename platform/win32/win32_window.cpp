// The Windows platform's window: its class, creation and end, size and
// place, and the console font it draws with.
#include "platform/win32/win32_platform_impl.h"

#include <mmsystem.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/win32/system_error_text.h"
#include "platform/win32/win32_platform.h"

namespace pinorama::platform {
namespace {

constexpr char kWindowClassName[] = "PinoramaConsole";

// In the global namespace, so that an installer started by another user
// sees it too.  Any copy of the game may hold it; nothing waits on it.
HANDLE CreateRunningMarker() {
  return ::CreateMutexA(nullptr, FALSE, "Global\\" PINORAMA_RUNNING_MARKER);
}

}  // namespace

Win32Platform::Win32Platform(HINSTANCE instance)
    : runningMarker_(CreateRunningMarker()), instance_(instance) {
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = &Win32Platform::WindowProc;
  windowClass.hInstance = instance_;
  windowClass.hIcon = ::LoadIconA(instance_, MAKEINTRESOURCEA(1));
  if (windowClass.hIcon == nullptr) windowClass.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = nullptr;  // the image covers the client area
  windowClass.lpszClassName = kWindowClassName;
  windowClass_ = ::RegisterClassExA(&windowClass);
  if (windowClass_ == 0) lastError_ = "cannot register the window class: " + SystemErrorText(::GetLastError());
  imageDc_.Select(::GetStockObject(SYSTEM_FIXED_FONT));
}

Win32Platform::~Win32Platform() {
  // A tone may still be playing from the scaled copy about to go.
  if (!toneImage_.empty()) ::sndPlaySoundA(nullptr, 0);
  // The voice before the window: the screen reader's notifier lets UI
  // Automation know that the window's element goes.
  screenReader_ = nullptr;
  textVoice_.reset();
  if (window_ != nullptr) {
    destroying_ = true;
    ::DestroyWindow(window_);
    window_ = nullptr;
  }
  if (windowClass_ != 0) ::UnregisterClassA(kWindowClassName, instance_);
}

std::unique_ptr<Platform> CreateWin32Platform(std::string& error) {
  auto platform = std::make_unique<Win32Platform>(::GetModuleHandleA(nullptr));
  if (!platform->LastError().empty()) {
    error = platform->LastError();
    return nullptr;
  }
  return platform;
}

SystemMetrics Win32Platform::DisplayMetrics() {
  // The frame the window will really have, so that the client area the
  // console asks for is the one it gets.
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, WindowStyle(), FALSE, 0);
  SystemMetrics metrics;
  metrics.frameX = frame.right;
  metrics.frameY = frame.bottom;
  metrics.caption = -frame.top - frame.bottom;
  metrics.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  metrics.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
  return metrics;
}

bool Win32Platform::SelectConsoleFont(const FontRequest* request) {
  if (request == nullptr) {
    usingConsoleFont_ = false;
    imageDc_.Select(CurrentFont());
    return true;
  }
  if (consoleFont_ && consoleRequest_ == *request) {
    usingConsoleFont_ = true;
    imageDc_.Select(CurrentFont());
    return true;
  }
  usingConsoleFont_ = false;
  imageDc_.Select(CurrentFont());
  consoleFont_.reset();
  // LOGFONT holds a face of at most 31 characters; a longer one is no face
  // the system has.
  if (request->face.size() >= LF_FACESIZE) {
    lastError_ = "no font \"" + request->face + "\"";
    return false;
  }
  consoleFont_.reset(::CreateFontA(request->height, request->width, 0, 0, request->weight, FALSE,
                                   FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                                   request->face.c_str()));
  if (!consoleFont_) {
    lastError_ = "cannot create the font \"" + request->face + "\"";
    return false;
  }
  consoleRequest_ = *request;
  usingConsoleFont_ = true;
  imageDc_.Select(CurrentFont());
  return true;
}

HFONT Win32Platform::CurrentFont() const {
  if (usingConsoleFont_ && consoleFont_) return consoleFont_.get();
  return static_cast<HFONT>(::GetStockObject(SYSTEM_FIXED_FONT));
}

FontMetrics Win32Platform::CurrentFontMetrics() {
  TEXTMETRICA tm{};
  if (!imageDc_ || !::GetTextMetricsA(imageDc_.Get(), &tm)) return FontMetrics{};
  FontMetrics metrics;
  metrics.height = tm.tmHeight;
  metrics.ascent = tm.tmAscent;
  metrics.externalLeading = tm.tmExternalLeading;
  metrics.aveCharWidth = tm.tmAveCharWidth;
  metrics.maxCharWidth = tm.tmMaxCharWidth;
  metrics.overhang = tm.tmOverhang;
  return metrics;
}

bool Win32Platform::OpenWindow(const std::string& title, int width, int height) {
  if (window_ != nullptr) {
    lastError_ = "the window already exists";
    return false;
  }
  if (!imageDc_) {
    lastError_ = "cannot create a drawing context";
    return false;
  }
  // The system sends WM_GETMINMAXINFO and WM_CREATE from in here; the
  // window procedure hands them to the console.
  HWND window = ::CreateWindowExA(0, kWindowClassName, title.c_str(), WindowStyle(),
                                  CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, nullptr,
                                  instance_, this);
  if (window == nullptr) {
    if (lastError_.empty()) lastError_ = "cannot create the window: " + SystemErrorText(::GetLastError());
    window_ = nullptr;
    limitsKnown_ = false;
    return false;
  }
  // The size was chosen before the console's limits were known.
  const int allowedWidth = std::clamp(width, limits_.minTrackSize.x,
                                      std::max(limits_.minTrackSize.x, limits_.maxTrackSize.x));
  const int allowedHeight = std::clamp(height, limits_.minTrackSize.y,
                                       std::max(limits_.minTrackSize.y, limits_.maxTrackSize.y));
  if (allowedWidth != width || allowedHeight != height) {
    ::SetWindowPos(window_, nullptr, 0, 0, allowedWidth, allowedHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return true;
}

void Win32Platform::ShowConsoleWindow(bool maximized) {
  if (window_ == nullptr) return;
  ::ShowWindow(window_, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  ::SetForegroundWindow(window_);
  ::SetFocus(window_);
  Invalidate(nullptr, true);
}

void Win32Platform::SetWindowTitle(const std::string& title) {
  if (window_ != nullptr) ::SetWindowTextA(window_, title.c_str());
}

void Win32Platform::CloseConsoleWindow() {
  if (window_ == nullptr || destroying_) return;
  destroying_ = true;
  SendDestroy();
  DestroyCaretBar();
  ::DestroyWindow(window_);
  window_ = nullptr;
  destroying_ = false;
}

Rect Win32Platform::WindowFrame() {
  RECT frame{};
  if (window_ == nullptr || !::GetWindowRect(window_, &frame)) return Rect{};
  return Rect{frame.left, frame.top, frame.right, frame.bottom};
}

}  // namespace pinorama::platform
