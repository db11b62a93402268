// The text console: an 80 x 25 colour text screen in a window, DOS-style key
// codes, line input with echo, tones, the Braille chord keyboard and the
// magnifier.  One Console object holds all of the console's state; it talks
// to the machine only through the Platform.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/braille_keyboard.h"
#include "console/display_settings.h"
#include "console/program_exit.h"
#include "console/text_binding.h"
#include "console/tone_wave.h"
#include "platform/platform.h"

namespace pinorama::console {

struct TextRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct ScreenBuffer {
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;
  std::vector<uint8_t> CharPlane;  // empty until the window exists
  std::vector<uint8_t> AttrPlane;
  TextRect TextWindow{0, 0, Columns - 1, Rows - 1};
  int CursorX = 0;
  int CursorY = 0;

  uint8_t CharAt(int x, int y) const { return CharPlane[static_cast<size_t>(y * Columns + x)]; }
  uint8_t AttrAt(int x, int y) const { return AttrPlane[static_cast<size_t>(y * Columns + x)]; }
  // Row y of the character plane as text (for tests and diagnostics).
  std::string RowText(int y) const;
};

extern const std::array<platform::Rgb, 16> BaseColours;

// The two lines of the error box for a failed file operation: where the
// failure was detected (shown as eight hex digits) and the error's text.
std::string IoErrorBoxText(const std::string& modulePath, const platform::FileError& error,
                           unsigned position);

class Console final : private platform::WindowProcedure, private BrailleHost {
 public:
  // Console start-up: binds standard input and output, takes the title
  // from the program's path, sets the colour map to identity.  No window.
  explicit Console(platform::Platform& platform);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Screen ---------------------------------------------------------
  void ClearScreen();
  void PutChars(const uint8_t* bytes, uint16_t count);
  void PutChar(uint8_t byte);
  platform::Rgb ColourRgb(int index) const;

  // ---- Keyboard -------------------------------------------------------
  void PumpMessages();
  // After a wait that held the messages back (a phrase) ended for a request
  // to end the program: the messages queued so far are handled now, in
  // order, which ends the program.  Keys among them are queued as usual.
  void ActOnEndRequest() { PumpMessages(); }
  bool KeyWaiting();
  // Whether the player has begun to answer: a key is queued or a chord of
  // the Braille keyboard is being pressed.  Pumps the messages first.
  bool AnswerPending();
  uint8_t WaitKey();
  uint16_t EditLine(uint8_t* buffer, uint16_t capacity);

  // ---- Window ---------------------------------------------------------
  void ConsoleStart();
  void WaitMs(uint16_t milliseconds);

  // ---- Tones ----------------------------------------------------------
  void StartTone(uint16_t hz);
  void StopTone();

  // ---- Standard text files bound to the console -----------------------
  std::ostream& Output() { return output_; }
  std::istream& Input() { return input_; }

  // Checks a standard stream after an operation.  An end of the program
  // that happened inside the operation (the window closed or Ctrl+Break
  // while text was handed over or a line typed) goes on from here; any other
  // failure is the error box.
  // `line` is the caller's source line, shown in the error box (clang 14
  // has no std::source_location).
  void CheckIo(const std::ios& stream, unsigned line = __builtin_LINE());
  // Set by the stream buffers, which may not throw through the streams.
  std::exception_ptr PendingExit;

  // ---- Ends -----------------------------------------------------------
  [[noreturn]] void AbortProgram();
  // The end-of-run step; runs once at every end (runtimeError skips it).
  void ConsoleAtExit(bool runtimeError = false);
  // Shows the error box for a failed file operation and ends the program
  // with exit code 1.
  [[noreturn]] void FailIo(const platform::FileError& error, unsigned line = __builtin_LINE());
  // The error box of a failure that ends the program.  It is heard before
  // it waits: the error sound, then AnnounceFailure.  The system's box
  // where there is one, else the box drawn in the window; returns once it
  // has been closed.
  void ShowErrorBox(const std::string& caption, const std::string& text,
                    const platform::FileError& error);
  // Says what failed; installed by the layer above, which holds the speech.
  // Must not end the program.
  std::function<void(const platform::FileError& error)> AnnounceFailure;
  // Plays the error sound to its end.
  void PlayErrorSound();

  // ---- State (the console's module-level variables) -------------------
  ScreenBuffer Screen;
  std::array<uint8_t, 64> KeyQueue{};
  int KeyCount = 0;
  bool CtrlZEndsLine = false;
  bool CtrlBreakEndsProgram = true;
  bool ReportFocusChanges = false;
  bool HasFocus = false;
  bool WaitingForKey = false;

  bool WindowCreated = false;
  bool HandedOver = false;  // the default procedure owns the window
  std::string WindowTitle;
  int WindowWidth = 648;
  int WindowHeight = 480;
  int CellWidth = 0, CellHeight = 0, CellAscent = 0, CellOffsetX = 0;
  bool InPaint = false;
  bool HasConsoleFont = false;
  bool StartMaximized = false;
  bool SkipFontSettings = false;

  uint8_t TextAttribute = 0x0F;
  ColourTable ColourMap = IdentityColourMap();
  bool ScrollByBlit = false;

  BrailleKeyboard Braille{*this};

  // The [PINORAMA] settings, as given to the platform at start.
  platform::SoundSettings Sound;

  bool Magnifying = false;
  int MagnifyFactor = 2;
  bool MagnifierImageHeld = false;

  std::unique_ptr<ToneBuffer> ToneBufferHeld;

  // ---- Services of the machine, for the layers above -----------------
  platform::LocalDateTime LocalNow() { return platform_.LocalNow(); }
  // The results file's operations.
  platform::FileSystem& Files() { return platform_.Files(); }
  // For the speech player, which sends its command strings to the
  // platform itself (they do not touch the console's state).
  platform::Platform& Platform() { return platform_; }

 private:
  // WindowProcedure
  intptr_t HandleMessage(const platform::Message& message) override;
  // BrailleHost
  void PlayToneFor(uint16_t hz, uint16_t milliseconds) override;
  int QueuedKeyCount() override { return KeyCount; }
  void AppendKey(uint8_t code) override;
  bool CtrlHeld() override;
  void KeyDropped() override;

  // Screen internals
  void NextLine(int& spanStart, int& spanEnd);
  void PaintRow(int startCol, int endCol, int row);

  // Key translation
  void QueueTypedChar(uint8_t c);
  bool TranslateKeyDown(uint8_t vk);
  bool TranslateKeyUp(uint8_t vk);

  // Window handlers
  void OnCreate();
  void OnPaint();
  void OnGetMinMaxInfo(platform::MinMaxInfo& info);
  void OnSetFocus();
  void OnKillFocus();
  void OnDestroy();
  [[noreturn]] void ConsoleClose();
  void ShowCursorCaret();
  void HideCursorCaret();

  // Magnifier
  void MagnifyStart(intptr_t lParam);
  void MagnifyTrack(intptr_t lParam);
  void MagnifyStop();
  void DrawMagnified(int x, int y);
  void ReleaseMagnifierImage();

  // Appends one byte when the queue has room; a player's key that does not
  // fit is dropped and heard (KeyDropped).
  void QueueKey(uint8_t code);
  void QueueExtendedKey(uint8_t code);

  platform::Platform& platform_;
  ConsoleOutputBuffer outputBuffer_;
  ConsoleInputBuffer inputBuffer_;
  std::ostream output_;
  std::istream input_;
  bool atExitDone_ = false;
  // When the last beep for a dropped key was given.
  std::optional<uint64_t> dropBeepMs_;
  bool closing_ = false;
};

}  // namespace pinorama::console
