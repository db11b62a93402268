// Pinorama: bowling for blind and low-vision players, followed by ear.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/front_ends.h"
#include "game/program.h"
#include "platform/exit_codes.h"

namespace {

namespace platform = pinorama::platform;
using pinorama::app::FrontEnd;
using pinorama::app::FrontEnds;
using pinorama::app::IsFrontEndOption;
using pinorama::app::LeftOutOfThisBuild;
using pinorama::app::StartFrontEnd;

// The usage line is built from the table, so only this build's switches appear. A terminal-only
// build prints "[--terminal | --help | --version]".
void PrintUsage() {
  std::cout << "Usage: pinorama [";
  for (const FrontEnd& frontEnd : FrontEnds()) {
    if (frontEnd.option != nullptr) std::cout << frontEnd.option << " | ";
  }
  std::cout
      << "--help | --version]\n"
         "A bowling game for blind and low-vision players, played from the keyboard\n"
         "and followed by ear in Brazilian Portuguese.\n";
  // Rows without a switch, such as the window rows, get no line of their own here.
  for (const FrontEnd& frontEnd : FrontEnds()) {
    if (frontEnd.option != nullptr) {
      std::cout << frontEnd.option << " plays in " << frontEnd.playsIn << ".\n";
    }
  }
  // Non-null only in builds without a window backend.
  if (const char* leftOut = LeftOutOfThisBuild()) {
    std::cout << "This build has no " << leftOut << ": it plays in a text terminal alone.\n";
  }
  std::cout
      << "At the title screen: Enter starts a game; F1 then Enter, the help;\n"
         "f then Enter quits.\n"
         "At a throw: the arrow keys choose the direction, F1 help, F12 the score.\n"
         "The speech file ajj.dat is looked for in the current directory, then in the\n"
         "installed data folder; results are appended to result.txt in the current\n"
         "directory; display settings come from QUORVA.INI in $XDG_CONFIG_HOME or\n"
         "$XDG_CONFIG_DIRS.  Its [PINORAMA] section: INTERROMPER=S lets a key cut a\n"
         "phrase short, VELOCIDADE=50..300 the speech speed in percent (100),\n"
         "VOLUMEFALA and VOLUMESONS=0..100 the speech and tone volumes (100),\n"
         "VOZ=LEITOR the phrases said by the screen reader's speech service.\n"
      << "Exit status: " << platform::kExitNormal << " done, " << platform::kExitIoError
      << " a file operation failed, " << platform::kExitUsage << " a wrong argument,\n"
      << platform::kExitNoWindow << " no window could be opened or the display was lost, "
      << platform::kExitAborted << " Ctrl+Break. More in pinorama(6).\n";
}

// The text of --help and --version is their whole work: when it could not
// all be written (a full disk, a closed or broken output), say so on
// standard error and fail, as command-line tools do.
int FinishOutput() {
  // std::cout writes through stdio's stdout by default, so both streams are flushed. A failure in
  // either one marks the output as not written.
  std::cout.flush();
  bool written = !std::cout.fail();
  // Cleared so that an errno left by earlier calls is not reported as the cause.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) written = false;
  const int error = errno;
  if (written) return platform::kExitNormal;
  std::cerr << "pinorama: cannot write the output";
  // A write may fail without setting errno, and then no cause is printed.
  if (error != 0) std::cerr << ": " << std::strerror(error);
  std::cerr << '\n';
  return platform::kExitIoError;
}

}  // namespace

// Accepts no argument, or exactly one: --help, --version or a front end's switch. Anything else
// exits with kExitUsage.
int main(int argc, char** argv) {
  const char* option = nullptr;
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      PrintUsage();
      return FinishOutput();
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::cout << "pinorama " << PINORAMA_VERSION << '\n';
      return FinishOutput();
    }
    // More than one argument is refused even when the first is valid.
    if (argc != 2 || !IsFrontEndOption(FrontEnds(), argv[1])) {
      std::cerr << "pinorama: unknown argument '" << argv[1] << "' (try --help)\n";
      return platform::kExitUsage;
    }
    // The argument string is used as given and stays valid for the whole run, since it belongs to
    // argv.
    option = argv[1];
  }

  // Lines for the front ends that failed go to standard error. The platform must outlive
  // RunPinorama, which only borrows it.
  const std::unique_ptr<platform::Platform> machine = StartFrontEnd(FrontEnds(), option, std::cerr);
  if (!machine) {
    // Said when nothing was asked for by name: the window may be what
    // the player looked for.
    const char* leftOut = LeftOutOfThisBuild();
    // Added only when no switch was given. With a switch, that front end's own reason already says
    // why.
    if (option == nullptr && leftOut != nullptr) {
      std::cerr << "pinorama: this build has no " << leftOut << " (try --help)\n";
    }
    return platform::kExitNoWindow;
  }
  // The game's own exit status becomes the process's.
  return pinorama::game::RunPinorama(*machine);
}
