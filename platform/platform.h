// The one boundary between Pinorama and the outside world.
//
// The console is written in terms of Windows message numbers and virtual-key
// codes; a backend translates its native events into these messages and runs
// the console's window procedure for them.  Everything the program needs from
// the machine (drawing, sound, clock, files, error box) goes through here so
// that the headless backend can stand in for all of it in tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/messages.h"

namespace pinorama::platform {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Inclusive-exclusive pixel rectangle: [left, right) x [top, bottom).
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Point {
  int x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// What WM_GETMINMAXINFO's lParam points to.
struct MinMaxInfo {
  Point maxSize;
  Point maxPosition;
  Point minTrackSize;
  Point maxTrackSize;
};

// Outer frame sizes and the display size, as GetSystemMetrics reports them.
// A backend whose windows are sized by their client area reports 0 frames.
struct SystemMetrics {
  int frameX = 0;    // SM_CXFRAME
  int frameY = 0;    // SM_CYFRAME
  int caption = 0;   // SM_CYCAPTION
  int screenWidth = 0;   // SM_CXSCREEN
  int screenHeight = 0;  // SM_CYSCREEN
};

struct FontRequest {
  std::string face;  // Windows-1252 face name, as the settings give it
  int width = 0;
  int height = 0;
  int weight = 0;
};

struct FontMetrics {
  int height = 0;           // tmHeight
  int ascent = 0;           // tmAscent
  int externalLeading = 0;  // tmExternalLeading
  int aveCharWidth = 0;     // tmAveCharWidth
  int maxCharWidth = 0;     // tmMaxCharWidth
  int overhang = 0;         // tmOverhang
};

struct LocalDateTime {
  int year = 0, month = 0, day = 0, dayOfWeek = 0;  // dayOfWeek 0 = Sunday
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// sndPlaySound flags.
inline constexpr unsigned kSndAsync = 1;
inline constexpr unsigned kSndMemory = 4;
inline constexpr unsigned kSndLoop = 8;

// Receives the window's messages (the console's window procedure).
class WindowProcedure {
 public:
  virtual intptr_t HandleMessage(const Message& message) = 0;

 protected:
  ~WindowProcedure() = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // ---- Messages -------------------------------------------------------
  // The procedure that DispatchMessage and the synchronous sends (creation,
  // painting) call.  nullptr hands the window to the default procedure.
  virtual void SetWindowProcedure(WindowProcedure* procedure) = 0;
  // Takes the next message, if any (PeekMessage with PM_REMOVE).  A pending
  // repaint is reported as WM_PAINT once nothing else is queued.
  virtual bool PeekMessage(Message& out) = 0;
  // Sleeps until a message is available; takes nothing.
  virtual void WaitMessage() = 0;
  // Calls the window procedure (or the default one) and returns its result.
  virtual intptr_t DispatchMessage(const Message& message) = 0;
  // DefWindowProc: Alt+F4 (a system key-down of VK_F4) closes the window by
  // queueing WM_CLOSE; everything else is ignored.
  virtual intptr_t DefaultWindowProc(const Message& message) = 0;
  virtual void PostQuitMessage(int exitCode) = 0;
  // GetKeyState's high bit for VK_SHIFT, VK_CONTROL, VK_MENU as of the
  // message last taken by PeekMessage.
  virtual bool IsKeyHeld(uint8_t virtualKey) = 0;

  // ---- Window ---------------------------------------------------------
  virtual SystemMetrics GetSystemMetrics() = 0;
  // Makes the console font current: the requested face, or the stock fixed
  // font for nullptr.  Returns false when no such font can be had (the stock
  // font is then current).
  virtual bool SelectConsoleFont(const FontRequest* request) = 0;
  virtual FontMetrics GetTextMetrics() = 0;
  // Creates the (hidden) window with this title and outer size.  Sends
  // WM_GETMINMAXINFO and then WM_CREATE to the procedure before returning.
  // False when no window can be made; LastError() then says why.
  virtual bool CreateWindow(const std::string& title, int width, int height) = 0;
  virtual void ShowWindow(bool maximized) = 0;
  virtual void SetWindowTitle(const std::string& title) = 0;
  virtual void DestroyWindow() = 0;
  virtual bool IsActiveWindow() = 0;
  // Outer rectangle in screen pixels.
  virtual Rect GetWindowRect() = 0;
  virtual std::string LastError() = 0;

  // ---- Drawing --------------------------------------------------------
  // nullptr invalidates the whole client area.
  virtual void InvalidateRect(const Rect* rect, bool erase) = 0;
  // Sends WM_PAINT to the procedure at once if anything is invalid.
  virtual void UpdateWindow() = 0;
  // Inside WM_PAINT: the area to draw (client pixels); validates it.
  virtual Rect BeginPaint() = 0;
  virtual void EndPaint() = 0;
  // GetDC / ReleaseDC around drawing outside a paint request.  Drawing is
  // shown on the screen by EndDraw or EndPaint at the latest.
  virtual void BeginDraw() = 0;
  virtual void EndDraw() = 0;
  // One run of single-byte (Windows-1252) characters with opaque background.
  virtual void DrawText(int x, int y, const uint8_t* bytes, int count, Rgb text,
                        Rgb background) = 0;
  virtual void FillRect(const Rect& rect, Rgb colour) = 0;
  // BitBlt of the window onto itself.
  virtual void CopyPixels(const Rect& source, int destX, int destY) = 0;
  // The magnifier's snapshot of the window image (width x height pixels
  // from the client origin), its stretched draw, and its release.
  virtual void CaptureWindowImage(int width, int height) = 0;
  virtual void DrawStretchedImage(const Rect& source, const Rect& dest) = 0;
  virtual void ReleaseWindowImage() = 0;
  virtual void CreateCaret(int width, int height) = 0;
  virtual void SetCaretPos(int x, int y) = 0;
  virtual void ShowCaret() = 0;
  virtual void DestroyCaret() = 0;
  virtual void MessageBeep(unsigned type) = 0;

  // ---- Sound ----------------------------------------------------------
  // The multimedia command language of the segment player.  The reply is
  // written into reply (at most replyCapacity bytes, terminated); the result
  // is 0 for success and an error number otherwise.  "play ... wait" returns
  // once the span has been heard; no message is dispatched meanwhile.
  virtual unsigned SendMciString(const char* command, char* reply,
                                 unsigned replyCapacity) = 0;
  // sndPlaySound: wave is a whole RIFF/WAVE image in memory (kSndMemory),
  // or nullptr to stop what is playing.  The buffer stays the caller's and
  // must outlive the sound.
  virtual bool PlaySoundMemory(const uint8_t* wave, unsigned flags) = 0;

  // ---- System ---------------------------------------------------------
  virtual void Sleep(unsigned milliseconds) = 0;
  virtual uint64_t MonotonicMs() = 0;
  virtual LocalDateTime LocalNow() = 0;
  // The program's own path (as the title shows it).
  virtual std::string ModulePath() = 0;
  // Task-modal error box with the stop icon; also written to stderr.
  virtual void ErrorBox(const std::string& caption, const std::string& text) = 0;
  // The text of "QUORVA.INI" wherever this platform keeps it; nullopt when
  // there is none.
  virtual std::optional<std::string> ReadSettingsFile() = 0;
  virtual FileSystem& Files() = 0;
};

}  // namespace pinorama::platform
