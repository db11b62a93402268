// Every end of the program: the window closed, Ctrl+Break or a quit
// message, a failed file operation, and the end-of-run step.
#include <cerrno>
#include <cstdio>
#include <string>

#include "console/console.h"

namespace pinorama::console {

namespace {

// The error numbers players of the family know, from the system's errno.
int LegacyIoCode(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return 2;
    case ENAMETOOLONG:
    case EINVAL: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;
    case ENOSPC:
    case EDQUOT: return 101;
    default: return errnoValue;
  }
}

std::string IoErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

std::string ModuleName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string IoErrorBoxText(const std::string& modulePath, int errnoValue, unsigned position) {
  std::string detail = IoErrorText(LegacyIoCode(errnoValue));
  if (detail.empty() || detail.back() != '.') detail += '.';
  char address[16];
  std::snprintf(address, sizeof address, "%08X", position);
  return "Exception EInOutError in module " + ModuleName(modulePath) + " at " + address +
         ".\n" + detail;
}

void Console::FailIo(int errnoValue, std::source_location where) {
  platform_.ErrorBox("Application Error",
                     IoErrorBoxText(platform_.ModulePath(), errnoValue, where.line()));
  throw ProgramExit{kExitIoError};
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
    platform_.DestroyWindow();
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
