// The one boundary between Pinorama and the outside world.
//
// The console is written in terms of Windows message numbers and virtual-key
// codes; a backend translates its native events into these messages and runs
// the console's window procedure for them.  Everything the program needs from
// the machine (drawing, sound, clock, files, error box) goes through here so
// that the headless backend can stand in for all of it in tests.
//
// Writing a backend (platform/<name>/, one file per concern):
//  [x] Derive from EventPumpPlatform (event_pump.h), which derives from
//      MessageQueuePlatform (message_queue_platform.h).  The message half
//      is written there -- SetWindowProcedure, TakeMessage, Deliver,
//      DefaultHandling (Alt+F4), PostQuit, IsKeyHeld, Invalidate,
//      RepaintNow, BeginRepaint, EndRepaint -- and so is every wait:
//      WaitForMessage, SleepMs (input arriving meanwhile stays queued), the
//      phrase wait with its order of reasons (PhraseWaiter), the idle
//      release of a sound device and the error box's wait (WaitForDismissKey,
//      for a backend that draws its box itself).
//  [ ] Give the pump its two calls, GatherInput (post what has arrived) and
//      WaitForEvents (sleep until native input, the wake or a time), and a
//      PumpWake that a sound thread or a signal handler can call; ClientRect;
//      where it fits, BeforeSleep (show what was drawn), SoundDevice (a
//      device to let go when idle) and PresentPaint.
//  [ ] Implement the rest, all pure virtual here:
//      DisplayMetrics, SelectConsoleFont, CurrentFontMetrics, OpenWindow
//      (MessageQueuePlatform's AskSizeLimits and SendCreate send the two
//      messages of a window's creation; OpenScreenWindow is the whole of it
//      for a window that is the whole screen), ShowConsoleWindow,
//      SetWindowTitle, CloseConsoleWindow, WindowHasFocus, WindowFrame,
//      LastError;
//      BeginDraw, EndDraw, DrawTextRun, FillArea, CopyPixels,
//      CaptureWindowImage, DrawStretchedImage, ReleaseWindowImage,
//      CreateCaretBar, MoveCaret, ShowCaretBar, DestroyCaretBar, Beep (may
//      do nothing; audio/default_beep.h is the beep every sound driver
//      plays);
//      SendSpeechCommand, PlayWaveImage (both may answer with silence);
//      MonotonicMs, LocalNow, ModulePath, ShowErrorBox, OpenSettings,
//      Files (its failures mapped to file_system.h's FileErrorKind, each
//      with the system's own code).
//  [ ] Override where the default does not fit (each has one here):
//      ReportsKeyReleases (true: say false where the keyboard never reports
//      a release, as in a terminal without the kitty protocol, so that
//      the chord keyboard knows), LastSpeechWaitEnd (Heard: report why the
//      last phrase's wait ended where it can end otherwise),
//      ApplySoundSettings (EventPumpPlatform keeps whether keys cut speech;
//      an override that hands the volumes and speed to its sound calls it
//      too), SayPhraseText (nullopt: every phrase comes from the speech
//      file; a backend with a speech service of the player's says it there
//      under screenReaderVoice, platform/speechd/ on Linux, the Windows
//      voice in platform/win32/).
//  [x] Sound: platform/audio/audio_output.h is the cheap route --
//      implement its small AudioOutput (open a wave file, play a span and
//      wait for it through the pump's WaitForPhrase, play or stop a tone):
//      SpeechCommands runs SendSpeechCommand's language over it, and
//      wave_format.h and volume.h read and scale PlayWaveImage's
//      sounds.  On Linux platform/sdl_audio/ is a whole sound driver ready
//      made.
//  [x] Shared pieces to build them from: key_messages.h (what a key press
//      sends: key-down, character, key-up, lParam bits), messages.h (message
//      numbers, virtual-key names, modifier and mouse bits), windows1252.h
//      (the console's character set against Unicode), exit_codes.h.
//  [x] On Linux and other POSIX systems, platform/posix/ has LocalNow,
//      ModulePath, the settings text (XDG folders), Files, the speech
//      file's folders and the pump's wake (wake_fd.h) ready made.
//  [ ] Add the backend's row to app/front_ends.cpp and its build option
//      (PINORAMA_BUILD_<NAME>) to the top CMakeLists.txt.
//  [ ] Open the backend's header with the block every backend has:
//      "Implements:", "From the pump / shared pieces:", "Cannot:".
// headless/ is the smallest complete example; sdl/ the fullest.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/messages.h"
#include "platform/settings_profile.h"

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

// What msg::GetMinMaxInfo's lParam points to.
struct MinMaxInfo {
  Point maxSize;
  Point maxPosition;
  Point minTrackSize;
  Point maxTrackSize;
};

// Outer frame sizes and the display size, as DisplayMetrics reports them
// (GetSystemMetrics on Windows).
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
  bool operator==(const FontRequest&) const = default;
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

// PlayWaveImage's flags (sndPlaySound's on Windows).
inline constexpr unsigned kSndAsync = 1;
inline constexpr unsigned kSndMemory = 4;
inline constexpr unsigned kSndLoop = 8;

// Why a "play ... wait" of the speech commands returned.  A wait that ends
// for any reason but Heard has silenced the span.
enum class SpeechWaitEnd {
  Heard,         // the span was played to its end, or nothing was played
  EndRequested,  // a request to end the program is queued (close, Alt+F4,
                 // Ctrl+Break, quit): the caller acts on it now
  DeviceLost,    // the audio device went away; the next sound opens another
  TimedOut,      // no end was reported within the span's length and a margin
  KeyPressed,    // keys cut speech short (SoundSettings) and one arrived
};

// How the player wants speech and tones played.  The defaults are the game
// as it always sounded.
struct SoundSettings {
  // A key arriving while a phrase plays ("play ... wait") silences it and
  // ends the wait; a wait started while a key is queued ends at once.
  bool keyCutsSpeech = false;
  int speechTempoPercent = 100;   // 50..300, pitch kept
  int speechVolumePercent = 100;  // 0..100, 0 is silence
  int toneVolumePercent = 100;    // 0..100
  // Phrases are said as text by the player's own speech service (the one
  // the screen reader speaks through) instead of played from the speech
  // file, where the backend has such a service.
  bool screenReaderVoice = false;
  friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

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
  // The procedure that Deliver and the synchronous sends (creation,
  // painting) call.  nullptr hands the window to DefaultHandling.
  virtual void SetWindowProcedure(WindowProcedure* procedure) = 0;
  // Removes the next message from the queue, if any (PeekMessage with
  // PM_REMOVE on Windows).  A pending repaint is reported as msg::Paint once
  // nothing else is queued.
  virtual bool TakeMessage(Message& out) = 0;
  // Sleeps until a message is available; takes nothing.
  virtual void WaitForMessage() = 0;
  // Calls the window procedure (or DefaultHandling) and returns its result.
  virtual intptr_t Deliver(const Message& message) = 0;
  // What a message the procedure leaves alone does (DefWindowProc on
  // Windows): Alt+F4 (a system key-down of vk::F4) closes the window by
  // queueing msg::Close; everything else is ignored.
  virtual intptr_t DefaultHandling(const Message& message) = 0;
  // Ends the message loop: once no other message is queued, TakeMessage
  // gives msg::Quit with this exit code in wParam (PostQuitMessage on Windows).
  virtual void PostQuit(int exitCode) = 0;
  // Whether vk::Shift, vk::Control or vk::Menu was held as of the message
  // last taken by TakeMessage (GetKeyState's high bit on Windows).
  virtual bool IsKeyHeld(uint8_t virtualKey) = 0;
  // Whether key releases are reported as they happen.  A text terminal
  // knows only presses (its key-ups follow at once), which leaves the
  // Braille chord keyboard, which reads chords on release, impossible.
  virtual bool ReportsKeyReleases() { return true; }

  // ---- Window ---------------------------------------------------------
  virtual SystemMetrics DisplayMetrics() = 0;
  // Makes the console font current: the requested face, or the stock fixed
  // font for nullptr.  Returns false when no such font can be had (the stock
  // font is then current).
  virtual bool SelectConsoleFont(const FontRequest* request) = 0;
  // The measures of the current console font (GetTextMetrics on Windows).
  virtual FontMetrics CurrentFontMetrics() = 0;
  // Creates the (hidden) window with this title and outer size.  Sends
  // msg::GetMinMaxInfo and then msg::Create to the procedure before returning.
  // False when no window can be made; LastError() then says why.
  virtual bool OpenWindow(const std::string& title, int width, int height) = 0;
  virtual void ShowConsoleWindow(bool maximized) = 0;
  virtual void SetWindowTitle(const std::string& title) = 0;
  // Sends msg::Destroy to the procedure and closes the window.
  virtual void CloseConsoleWindow() = 0;
  // Whether the window has the keyboard focus.
  virtual bool WindowHasFocus() = 0;
  // Outer rectangle in screen pixels.
  virtual Rect WindowFrame() = 0;
  virtual std::string LastError() = 0;

  // ---- Drawing --------------------------------------------------------
  // Marks an area (client pixels) for repainting; nullptr marks the whole
  // client area.
  virtual void Invalidate(const Rect* rect, bool erase) = 0;
  // Sends msg::Paint to the procedure at once if anything is invalid.
  virtual void RepaintNow() = 0;
  // Inside msg::Paint: the area to draw (client pixels); it is no longer
  // marked for repainting.  EndRepaint shows what was drawn.
  virtual Rect BeginRepaint() = 0;
  virtual void EndRepaint() = 0;
  // Around drawing outside a paint request (GetDC / ReleaseDC on Windows).
  // Drawing is shown on the screen by EndDraw or EndRepaint at the latest.
  virtual void BeginDraw() = 0;
  virtual void EndDraw() = 0;
  // One run of single-byte (Windows-1252) characters with opaque background.
  virtual void DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                           Rgb background) = 0;
  virtual void FillArea(const Rect& rect, Rgb colour) = 0;
  // Copies part of the window onto itself (BitBlt on Windows).
  virtual void CopyPixels(const Rect& source, int destX, int destY) = 0;
  // The magnifier's snapshot of the window image (width x height pixels
  // from the client origin), its stretched draw, and its release.
  virtual void CaptureWindowImage(int width, int height) = 0;
  virtual void DrawStretchedImage(const Rect& source, const Rect& dest) = 0;
  virtual void ReleaseWindowImage() = 0;
  // The text cursor: a blinking bar of this size, its position in client
  // pixels, showing it, and removing it.
  virtual void CreateCaretBar(int width, int height) = 0;
  virtual void MoveCaret(int x, int y) = 0;
  virtual void ShowCaretBar() = 0;
  virtual void DestroyCaretBar() = 0;
  // The system's alert sound (MessageBeep on Windows).
  virtual void Beep(unsigned type) = 0;

  // ---- Sound ----------------------------------------------------------
  // The speech segment player's command language (the MCI command strings
  // of Windows).  The reply is
  // written into reply (at most replyCapacity bytes, terminated); the result
  // is 0 for success and an error number otherwise.  "play ... wait" returns
  // once the span has been heard, or earlier when the program is asked to
  // end or the device is lost (LastSpeechWaitEnd says which); no message is
  // dispatched meanwhile.
  virtual unsigned SendSpeechCommand(const char* command, char* reply,
                                     unsigned replyCapacity) = 0;
  // Plays a whole RIFF/WAVE image in memory (kSndMemory), or stops what is
  // playing for nullptr (sndPlaySound on Windows).  The buffer stays the caller's and
  // must outlive the sound.
  virtual bool PlayWaveImage(const uint8_t* wave, unsigned flags) = 0;
  // Why the last "play ... wait" returned.  A backend whose waits always
  // run to the span's end keeps this default.
  virtual SpeechWaitEnd LastSpeechWaitEnd() { return SpeechWaitEnd::Heard; }
  // Says a phrase's text (UTF-8) through the player's own speech service
  // where the settings ask for it (SoundSettings::screenReaderVoice) and
  // the backend has one, and waits for it as "play ... wait" waits: the
  // answer says why the wait ended.  nullopt when nothing was said: the
  // caller plays the phrase from the speech file instead.
  virtual std::optional<SpeechWaitEnd> SayPhraseText(std::string_view text) {
    static_cast<void>(text);
    return std::nullopt;
  }
  // Given once at start, before any sound.  A backend that cannot apply
  // them keeps this default and plays as it always did.
  virtual void ApplySoundSettings(const SoundSettings& settings) { static_cast<void>(settings); }

  // ---- System ---------------------------------------------------------
  // Sleeps this long; input arriving meanwhile stays queued (Sleep on Windows).
  virtual void SleepMs(unsigned milliseconds) = 0;
  virtual uint64_t MonotonicMs() = 0;
  virtual LocalDateTime LocalNow() = 0;
  // The program's own path (as the title shows it).
  virtual std::string ModulePath() = 0;
  // Writes the text to stderr and shows the system's task-modal error box
  // with the stop icon, returning once it is closed.  False when the system
  // has no box to show (nothing was waited for): the console then draws
  // one in its window.
  virtual bool ShowErrorBox(const std::string& caption, const std::string& text) = 0;
  // "QUORVA.INI" wherever this platform keeps it, read with this platform's
  // profile rules; a missing file gives every key its default.
  virtual std::unique_ptr<SettingsProfile> OpenSettings() = 0;
  virtual FileSystem& Files() = 0;
};

}  // namespace pinorama::platform
