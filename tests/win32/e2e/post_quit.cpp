// Posts the quit message to the thread of the game's window, as another
// program may.  Exit code 0 once posted, 1 when there is no game window.
#include <windows.h>

int main() {
  HWND window = ::FindWindowA("PinoramaConsole", nullptr);
  if (window == nullptr) return 1;
  const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
  return ::PostThreadMessageA(thread, WM_QUIT, 0, 0) != FALSE ? 0 : 1;
}
