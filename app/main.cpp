// Pinorama: bowling for blind and low-vision players, followed by ear.
#include <cstring>
#include <iostream>
#include <string>

#include "console/program_exit.h"
#include "game/program.h"
#ifdef _WIN32
#include "platform/win32/win32_platform.h"
#else
#include "platform/sdl/sdl_platform.h"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: pinorama [--help | --version]\n"
    "A bowling game for blind and low-vision players, played from the keyboard\n"
    "and followed by ear in Brazilian Portuguese.\n"
    "At the title screen: Enter starts a game; F1 then Enter, the help;\n"
    "f then Enter quits.\n"
    "At a throw: the arrow keys choose the direction, F1 help, F12 the score.\n"
    "The speech file ajj.dat is looked for in the current directory, then in the\n"
    "installed data folder; results are appended to result.txt in the current\n"
    "directory; display settings come from QUORVA.INI in $XDG_CONFIG_HOME or\n"
    "$XDG_CONFIG_DIRS.  Its [PINORAMA] section: INTERROMPER=S lets a key cut a\n"
    "phrase short, VELOCIDADE=50..300 the speech speed in percent (100),\n"
    "VOLUMEFALA and VOLUMESONS=0..100 the speech and tone volumes (100).\n"
    "Exit status: 0 done, 1 a file operation failed, 2 a wrong argument,\n"
    "3 no window could be opened, 255 Ctrl+Break. More in pinorama(6).\n";

}  // namespace

int main(int argc, char** argv) {
  using pinorama::console::kExitNoWindow;
  using pinorama::console::kExitUsage;
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::cout << kUsage;
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::cout << "pinorama " << PINORAMA_VERSION << '\n';
      return 0;
    }
    std::cerr << "pinorama: unknown argument '" << argv[1] << "' (try --help)\n";
    return kExitUsage;
  }

  std::string error;
#ifdef _WIN32
  auto platform = pinorama::platform::CreateWin32Platform(error);
#else
  auto platform = pinorama::platform::CreateSdlPlatform(error);
#endif
  if (!platform) {
    std::cerr << "pinorama: cannot open the game window: " << error << '\n';
    return kExitNoWindow;
  }
  return pinorama::game::RunPinorama(*platform);
}
