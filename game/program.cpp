#include "game/program.h"

#include "console/console.h"
#include "game/game.h"

namespace pinorama::game {

int RunPinorama(platform::Platform& platform) {
  console::Console console(platform);
  int code = 0;
  try {
    Game game(console);
    game.Run();
  } catch (const console::ProgramExit& exit) {
    code = exit.code;
  } catch (...) {
    // Anything else is a failure the runtime reports; the window is left
    // as it is.
    console.ConsoleAtExit(true);
    throw;
  }
  console.ConsoleAtExit();
  return code;
}

}  // namespace pinorama::game
