/*
 * Builds the terminal platform and implements its window and drawing. Text runs, fills and copies
 * land on the 80 x 25 CellGrid with their colours mapped to console colours, and Present sends the
 * grid, or the error box in its place, to the CursesScreen. windowOpen_ gates every drawing call,
 * and terminalLost_ stops titles, screens and error boxes from going to the terminal. Members are
 * built in declaration order: the stderr capture, the signal pipe and the screen, then the
 * fatal-signal restore made from the screen's sequences, then the audio.
 */
#include "platform/terminal/terminal_platform.h"

#include <SDL_hints.h>
#include <unistd.h>

#include <iostream>
#include <utility>

#include "platform/posix/program_location.h"
#include "platform/windows1252.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_platform_impl.h"

namespace pinorama::platform {

std::unique_ptr<Platform> CreateTerminalPlatform(std::string& error) {
  // Made before the signal pipe and the screen, and moved into the platform's first member, so it
  // outlives everything else there.
  auto stderrKept = std::make_unique<StderrCapture>();
  // Our handlers first: the screen library then leaves these signals alone.
  auto signals = std::make_unique<SignalPipe>();
  if (!signals->Ok()) {
    error = "cannot make the signal pipe";
    return nullptr;
  }
  // Open fills in error itself when it fails; the signal pipe made above is then dropped, and its
  // handlers are undone.
  std::unique_ptr<CursesScreen> screen = CursesScreen::Open(error);
  if (!screen) return nullptr;
  return std::make_unique<TerminalPlatform>(std::move(signals), std::move(screen),
                                            std::move(stderrKept));
}

TerminalPlatform::TerminalPlatform(std::unique_ptr<SignalPipe> signals,
                                   std::unique_ptr<CursesScreen> screen,
                                   std::unique_ptr<StderrCapture> stderrKept)
    : stderrKept_(std::move(stderrKept)),
      signals_(std::move(signals)),
      screen_(std::move(screen)),
      fatalRestore_(std::make_unique<FatalSignalRestore>(
          STDOUT_FILENO, screen_->RestoreSequence(), screen_->ShellModes())),
      audio_(*this, wake_, SpeechSearchFolders()) {
  // The signals are the terminal's own (SignalPipe): SDL, which its audio
  // brings up, is to leave them alone.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

TerminalPlatform::~TerminalPlatform() {
  // The screen is given back while the fatal-signal restore is still held; the audio and the other
  // members go only after this body.
  screen_.reset();  // the terminal as it was
  fatalRestore_.reset();
}

SystemMetrics TerminalPlatform::DisplayMetrics() {
  SystemMetrics metrics;
  // One cell per pixel, which matches the one-by-one font below.
  metrics.screenWidth = CellGrid::kColumns;
  metrics.screenHeight = CellGrid::kRows;
  return metrics;
}

FontMetrics TerminalPlatform::CurrentFontMetrics() {
  FontMetrics metrics;
  metrics.height = 1;
  metrics.aveCharWidth = 1;
  metrics.maxCharWidth = 1;
  return metrics;
}

bool TerminalPlatform::OpenWindow(const std::string& title, int /*width*/, int /*height*/) {
  const SystemMetrics metrics = DisplayMetrics();
  // On success, the lambda starts a fresh, blank grid.
  if (!OpenScreenWindow(Point{metrics.screenWidth, metrics.screenHeight}, windowOpen_,
                        [this] { grid_ = CellGrid{}; }, lastError_)) {
    return false;
  }
  SetWindowTitle(title);
  return true;
}

void TerminalPlatform::SetWindowTitle(const std::string& title) {
  if (!terminalLost_) screen_->SetTitle(title);
}

void TerminalPlatform::ShowConsoleWindow(bool /*maximized*/) {
  if (!windowOpen_) return;
  // The whole window is invalidated and erased, so the first paint covers every cell.
  Invalidate(nullptr, true);
  // The terminal has the keyboard from the start.
  Post(Message{msg::SetFocus, 0, 0});
}

void TerminalPlatform::CloseConsoleWindow() {
  if (!windowOpen_) return;
  windowOpen_ = false;
  SendDestroy();
  // Cleared so that a reopened window shows no caret until one is created and shown again.
  caretExists_ = caretShown_ = false;
}

Rect TerminalPlatform::ClientRect() {
  if (!windowOpen_) return Rect{};
  return Rect{0, 0, CellGrid::kColumns, CellGrid::kRows};
}

void TerminalPlatform::DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                                   Rgb background) {
  if (!windowOpen_) return;
  grid_.DrawText(x, y, bytes, count, ConsoleColourOf(text), ConsoleColourOf(background));
}

void TerminalPlatform::FillArea(const Rect& rect, Rgb colour) {
  if (!windowOpen_) return;
  grid_.Fill(rect, ConsoleColourOf(colour));
}

void TerminalPlatform::CopyPixels(const Rect& source, int destX, int destY) {
  if (!windowOpen_) return;
  grid_.Copy(source, destX, destY);
}

void TerminalPlatform::Present() {
  if (terminalLost_) return;
  // While the box is up, the grid is not sent. The box is sent only when stale (at first, or after
  // a resize), so repeated calls do not redraw it.
  if (!errorBox_.empty()) {
    if (errorBoxStale_) screen_->ShowText(errorBox_);
    errorBoxStale_ = false;
    return;
  }
  std::optional<std::pair<int, int>> caret;
  // The cursor is placed only when the caret was created and then shown; MoveCaret alone never
  // shows it.
  if (windowOpen_ && caretShown_) caret = std::make_pair(caret_.x, caret_.y);
  if (windowOpen_) {
    screen_->Show(grid_, caret);
  }
}

bool TerminalPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  // Written to standard error first, converted from Windows-1252 to UTF-8, even when the terminal
  // is gone.
  std::cerr << Windows1252ToUtf8(caption) << ": " << Windows1252ToUtf8(text) << '\n';
  if (terminalLost_) return true;
  std::vector<std::string> lines{caption, ""};
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    // Each '\n' ends a line; for "a\n", "a" is pushed, then the empty rest after the break.
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  lines.push_back("");
  lines.push_back("Tecle Enter.");
  errorBox_ = std::move(lines);
  errorBoxStale_ = true;
  Present();
  // Enter, Space or Escape takes it away; so does the end of the terminal
  // or a request to end the program, which stays queued.
  WaitForDismissKey();
  // The grid is marked changed so that the next Present repaints every cell over the box.
  errorBox_.clear();
  grid_.MarkChanged();
  Present();
  return true;
}

}  // namespace pinorama::platform
