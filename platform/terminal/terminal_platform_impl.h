// The terminal platform's class, shared by the files that define its
// members: terminal_platform.cpp (window and drawing), terminal_waits.cpp
// (input and every wait) and terminal_system.cpp.  Not for use outside the
// terminal backend.
//
// Implements: the window and drawing calls on an 80 x 25 grid of cells;
//   GatherInput (keys, and signals as Ctrl+Break or a close) and
//   WaitForEvents (one poll on the terminal, the signal pipe and the pump's
//   wake); the clock, the settings and the files.
// From the pump / shared pieces: WaitForMessage, SleepMs, the phrase wait,
//   the audio device's idle release and the error box's wait
//   (EventPumpPlatform); the sound (SdlAudio, SDL's audio alone); the
//   message queue and painting (MessageQueuePlatform).
// Cannot: show the magnifier (the window image calls do nothing: the
//   terminal's own zoom stands for it), report a mouse button, or report
//   key releases where the terminal has no kitty keyboard protocol (the
//   key-up then follows the key-down at once).
//
// What it implements of the boundary, and how:
// - Messages: key-down, character and key-up for each key the terminal
//   reports: where it speaks the kitty keyboard protocol, the key-up when
//   the key is released (and a repeated key-down while it is held);
//   elsewhere no releases exist, so the key-up follows at once.  SIGINT is
//   Ctrl+Break, SIGTERM and SIGHUP (or the terminal going away) close the
//   window; focus is always on.  Waits poll the terminal, the signal pipe
//   and the pump's wake: nothing runs while the game waits.
// - Window: a font of one pixel by one, so that the console's pixels are
//   cells; the window is the 80 x 25 grid; its title is the terminal's,
//   where it has one; no size limits.
// - Drawing: text runs, fills and copies on the grid; the grid goes to the
//   terminal before every wait.  The magnifier is the terminal's own: the
//   window image calls do nothing, and no mouse button is reported.
// - Sound: the window's sound driver.  System: as on the SDL platform; the
//   error box is text that waits for Enter.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/event_pump.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/wake_fd.h"
#include "platform/sdl_audio/sdl_audio.h"
#include "platform/terminal/curses_screen.h"
#include "platform/terminal/fatal_signals.h"
#include "platform/terminal/stderr_capture.h"
#include "platform/terminal/terminal_signals.h"

namespace pinorama::platform {

class TerminalPlatform final : public EventPumpPlatform {
 public:
  TerminalPlatform(std::unique_ptr<SignalPipe> signals, std::unique_ptr<CursesScreen> screen,
                   std::unique_ptr<StderrCapture> stderrKept = nullptr);
  ~TerminalPlatform() override;

  // ---- Messages -------------------------------------------------------
  // Only terminals of the kitty keyboard protocol report releases.
  bool ReportsKeyReleases() override { return screen_->ReportsKeyReleases(); }

  // ---- Window ---------------------------------------------------------
  SystemMetrics DisplayMetrics() override;
  bool SelectConsoleFont(const FontRequest* /*request*/) override { return true; }
  FontMetrics CurrentFontMetrics() override;
  bool OpenWindow(const std::string& title, int width, int height) override;
  void ShowConsoleWindow(bool maximized) override;
  void SetWindowTitle(const std::string& title) override;
  void CloseConsoleWindow() override;
  bool WindowHasFocus() override { return windowOpen_; }
  Rect WindowFrame() override { return ClientRect(); }
  std::string LastError() override { return lastError_; }

  // ---- Drawing --------------------------------------------------------
  void BeginDraw() override {}
  void EndDraw() override {}
  void DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                   Rgb background) override;
  void FillArea(const Rect& rect, Rgb colour) override;
  void CopyPixels(const Rect& source, int destX, int destY) override;
  void CaptureWindowImage(int /*width*/, int /*height*/) override {}
  void DrawStretchedImage(const Rect& /*source*/, const Rect& /*dest*/) override {}
  void ReleaseWindowImage() override {}
  void CreateCaretBar(int /*width*/, int /*height*/) override { caretExists_ = true; }
  void MoveCaret(int x, int y) override { caret_ = Point{x, y}; }
  void ShowCaretBar() override { caretShown_ = caretExists_; }
  void DestroyCaretBar() override { caretExists_ = caretShown_ = false; }
  void Beep(unsigned /*type*/) override { audio_.Beep(); }

  // ---- Sound ----------------------------------------------------------
  unsigned SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) override;
  bool PlayWaveImage(const uint8_t* wave, unsigned flags) override;
  SpeechWaitEnd LastSpeechWaitEnd() override { return audio_.LastWaitEnd(); }
  std::optional<SpeechWaitEnd> SayPhraseText(std::string_view text) override;
  void ApplySoundSettings(const SoundSettings& settings) override {
    EventPumpPlatform::ApplySoundSettings(settings);
    audio_.ApplySettings(settings);
  }

  // ---- System ---------------------------------------------------------
  uint64_t MonotonicMs() override;
  LocalDateTime LocalNow() override;
  std::string ModulePath() override;
  // The box is text over the screen, waiting for Enter, Space or Escape;
  // always shown (on standard error alone when the terminal is gone), and
  // on standard error, which has it once the terminal is given back.
  bool ShowErrorBox(const std::string& caption, const std::string& text) override;
  std::unique_ptr<SettingsProfile> OpenSettings() override;
  FileSystem& Files() override { return files_; }

  // ---- Inspection -----------------------------------------------------
  void ReleaseIdleAudio() { audio_.ReleaseIdleDevice(); }

 protected:
  Rect ClientRect() override;
  // The pump's calls.
  void GatherInput() override;
  // Sleeps until the terminal, a signal or the wake has something, or
  // timeoutMs passes.
  void WaitForEvents(int timeoutMs) override;
  void BeforeSleep() override { Present(); }
  IdleSoundDevice* SoundDevice() override { return &audio_; }

 private:
  // Sends the grid to the terminal, with the cursor at the caret; while
  // the error box is up, the box instead.
  void Present();
  void TakeSignals();
  // The terminal hung up: the window is closed, nothing more is written.
  void LoseTerminal();
  void PostKeys(const std::vector<KeyStroke>& strokes);

  // Kept aside from before the screen comes up to after everything that
  // may write there (the sound's shutdown too) is gone.
  std::unique_ptr<StderrCapture> stderrKept_;
  std::unique_ptr<SignalPipe> signals_;
  std::unique_ptr<CursesScreen> screen_;
  std::unique_ptr<FatalSignalRestore> fatalRestore_;
  WakeFd wake_;
  SdlAudio audio_;
  PosixFileSystem files_;
  CellGrid grid_;
  bool windowOpen_ = false;
  bool terminalLost_ = false;
  bool caretExists_ = false;
  bool caretShown_ = false;
  Point caret_{};
  std::string lastError_;
  // The error box's lines while it is up, and whether the terminal has
  // yet to show them (first, and after a resize).
  std::vector<std::string> errorBox_;
  bool errorBoxStale_ = false;
};

}  // namespace pinorama::platform
