// Runs the command line in the environment variable RUN_COMMAND_LINE
// exactly as written (no quoting added, as a shortcut or the Run box would
// pass it), waits for it and exits with its exit code; 255 when it cannot
// be started.
#include <windows.h>

#include <string>

int main() {
  const DWORD length = ::GetEnvironmentVariableW(L"RUN_COMMAND_LINE", nullptr, 0);
  if (length == 0) return 255;
  std::wstring commandLine(length, L'\0');
  ::GetEnvironmentVariableW(L"RUN_COMMAND_LINE", commandLine.data(), length);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return 255;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 255;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
