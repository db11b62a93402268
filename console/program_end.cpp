// Every end of the program: the window closed, Ctrl+Break or a quit
// message, a failed file operation, and the end-of-run step.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/error_box.h"
#include "console/error_sound.h"

namespace pinorama::console {

namespace {

// The texts players of the family know for the common failures; any other
// error is shown with the system's own code.
std::string IoErrorText(const platform::FileError& error) {
  using platform::FileErrorKind;
  switch (error.kind) {
    case FileErrorKind::NotFound: return "File not found";
    case FileErrorKind::InvalidName: return "Invalid filename";
    case FileErrorKind::TooManyOpenFiles: return "Too many open files";
    case FileErrorKind::AccessDenied:
    case FileErrorKind::NotAFile:  // a folder or a device is no file to keep
      return "File access denied";
    case FileErrorKind::DiskFull: return "Disk full";
    default: return "I/O error " + std::to_string(error.code);
  }
}

std::string ModuleName(const std::string& path) {
#ifdef _WIN32
  const auto slash = path.find_last_of("/\\");
#else
  const auto slash = path.find_last_of('/');
#endif
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string IoErrorBoxText(const std::string& modulePath, const platform::FileError& error,
                           unsigned position) {
  std::string detail = IoErrorText(error);
  if (detail.empty() || detail.back() != '.') detail += '.';
  char address[16];
  std::snprintf(address, sizeof address, "%08X", position);
  return "Exception EInOutError in module " + ModuleName(modulePath) + " at " + address +
         ".\n" + detail;
}

void Console::FailIo(const platform::FileError& error, unsigned line) {
  ShowErrorBox("Application Error", IoErrorBoxText(platform_.ModulePath(), error, line), error);
  throw ProgramExit{kExitIoError};
}

void Console::PlayErrorSound() {
  StopTone();
  const std::vector<uint8_t> wave = ErrorSoundWave();
  platform_.PlayWaveImage(wave.data(), platform::kSndMemory);
}

void Console::ShowErrorBox(const std::string& caption, const std::string& text,
                           const platform::FileError& error) {
  PlayErrorSound();
  if (AnnounceFailure) AnnounceFailure(error);
  if (platform_.ShowErrorBox(caption, text)) return;
  if (!WindowCreated) {
    // Made now if it can be; without a window, standard error has the text.
    try {
      ConsoleStart();
    } catch (const ProgramExit&) {
      return;
    }
  }
  RunDrawnErrorBox(*this, caption, text);
}

void Console::CheckIo(const std::ios& stream, unsigned line) {
  if (!stream.fail()) return;
  if (PendingExit) std::rethrow_exception(PendingExit);
  // The standard streams say no more than that they failed.
  FailIo(platform::FileError{platform::FileErrorKind::Other, EIO}, line);
}

void Console::AbortProgram() {
  if (HasFocus && WaitingForKey) HideCursorCaret();
  throw ProgramExit{kExitAborted};
}

void Console::ConsoleClose() {
  if (WindowCreated && !closing_) {
    closing_ = true;
    while (KeyWaiting()) WaitKey();
    HasConsoleFont = false;
    platform_.SetWindowProcedure(nullptr);
    HandedOver = true;
    platform_.CloseConsoleWindow();
    WindowCreated = false;
  }
  throw ProgramExit{kExitNormal};
}

void Console::ConsoleAtExit(bool runtimeError) {
  if (atExitDone_) return;
  atExitDone_ = true;
  StopTone();
  if (!WindowCreated || runtimeError) return;
  platform_.SetWindowTitle("Programa terminado");
  CtrlBreakEndsProgram = false;
  platform_.SetWindowProcedure(nullptr);
  HandedOver = true;
}

}  // namespace pinorama::console
