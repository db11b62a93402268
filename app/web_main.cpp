// Pinorama in a web page: the page starts this once the player has pressed
// "Jogar" (the gesture browsers want before sound), and is told how it
// ended.  A page gives no command line.
#include <exception>
#include <memory>
#include <string>

#include "game/program.h"
#include "platform/exit_codes.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_platform.h"

int main() {
  namespace platform = pinorama::platform;
  std::string error;
  int code = platform::kExitNoWindow;
  try {
    if (const std::unique_ptr<platform::Platform> machine = platform::CreateWebPlatform(error)) {
      code = pinorama::game::RunPinorama(*machine);
      error.clear();
    }
  } catch (const std::exception& failure) {
    // What the runtime would report of a failure nothing handled: the page
    // shows and says it.
    pinorama_page_ended(-1, failure.what());
    return 1;
  } catch (...) {
    pinorama_page_ended(-1, "");
    return 1;
  }
  pinorama_page_ended(code, error.c_str());
  return code;
}
