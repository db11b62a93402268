// The Windows platform's system services: time, the program's path, the
// error box, the settings file, sound through winmm.
#include "platform/win32/win32_platform_impl.h"

#include <mmsystem.h>

#include <iostream>
#include <memory>
#include <string>

#include "platform/mci_command.h"
#include "platform/win32/win32_profile.h"

namespace pinorama::platform {
namespace {

bool IsFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

LocalDateTime Win32Platform::LocalNow() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  LocalDateTime result;
  result.year = now.wYear;
  result.month = now.wMonth;
  result.day = now.wDay;
  result.dayOfWeek = now.wDayOfWeek;
  result.hour = now.wHour;
  result.minute = now.wMinute;
  result.second = now.wSecond;
  result.millisecond = now.wMilliseconds;
  return result;
}

std::string Win32Platform::ModulePath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return std::string();
    path.resize(path.size() * 2);
  }
}

void Win32Platform::ShowErrorBox(const std::string& caption, const std::string& text) {
  std::cerr << caption << ": " << text << '\n';
  ::MessageBoxA(window_, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

std::unique_ptr<SettingsProfile> Win32Platform::OpenSettings() {
  // A bare name: the system keeps the file in the Windows folder.
  return std::make_unique<Win32Profile>("QUORVA.INI");
}

// The speech file: the current folder, then beside the program.
std::string Win32Platform::SpeechFilePath(const std::string& name) const {
  if (IsFile(name)) return name;
  char program[MAX_PATH + 1] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, program, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::string();
  const std::string besideProgram = FolderOf(std::string(program, length)) + name;
  return IsFile(besideProgram) ? besideProgram : std::string();
}

unsigned Win32Platform::SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) {
  if (reply != nullptr && replyCapacity > 0) reply[0] = '\0';
  const std::optional<MciCommand> parsed = ParseMciCommand(command);
  if (!parsed) return kMciErrorUnrecognizedCommand;
  if (parsed->verb != MciCommand::Verb::Open) {
    return ::mciSendStringA(command, reply, replyCapacity, nullptr);
  }
  const std::string path = SpeechFilePath(parsed->file);
  if (path.empty()) return kMciErrorFileNotFound;
  const std::string open = "open \"" + path + "\" type waveaudio alias " + parsed->alias;
  return ::mciSendStringA(open.c_str(), reply, replyCapacity, nullptr);
}

bool Win32Platform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  return ::sndPlaySoundA(reinterpret_cast<const char*>(wave), flags) != FALSE;
}

}  // namespace pinorama::platform
