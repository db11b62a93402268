// The Windows platform's system services: time, the program's path, the
// error box, the settings file, sound through winmm.
#include "platform/win32/win32_platform_impl.h"

#include <mmsystem.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>

#include "platform/audio/mci_command.h"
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

bool Win32Platform::ShowErrorBox(const std::string& caption, const std::string& text) {
  std::cerr << caption << ": " << text << '\n';
  return ::MessageBoxA(window_, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL) != 0;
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
  using audio::kMciErrorFileNotFound;
  using audio::kMciErrorUnrecognizedCommand;
  using audio::MciCommand;
  using audio::ParseMciCommand;
  if (reply != nullptr && replyCapacity > 0) reply[0] = '\0';
  const std::optional<MciCommand> parsed = ParseMciCommand(command);
  if (!parsed) return kMciErrorUnrecognizedCommand;
  switch (parsed->verb) {
    case MciCommand::Verb::Open: {
      const std::string path = SpeechFilePath(parsed->file);
      if (path.empty()) return kMciErrorFileNotFound;
      const std::string open = "open \"" + path + "\" type waveaudio alias " + parsed->alias;
      return ::mciSendStringA(open.c_str(), reply, replyCapacity, nullptr);
    }
    case MciCommand::Verb::Play:
      if (parsed->wait && window_ != nullptr) return PlayAndWait(*parsed, reply, replyCapacity);
      break;
    default:
      break;
  }
  lastWaitEnd_ = SpeechWaitEnd::Heard;
  return ::mciSendStringA(command, reply, replyCapacity, nullptr);
}

// "play ... wait" that a request to end the program cuts short: the span is
// played with a notification to the window (which wakes the wait when the
// span ends; the device's mode says whether it has), and meanwhile the
// system's messages are taken into the queue (none is dispatched to the
// console) and looked at for a close, Alt+F4, Ctrl+Break or quit, and for a
// key when the player lets keys cut speech short.
unsigned Win32Platform::PlayAndWait(const audio::MciCommand& play, char* reply,
                                    unsigned replyCapacity) {
  lastWaitEnd_ = SpeechWaitEnd::Heard;
  const std::string start = "play " + play.alias + " from " + std::to_string(play.from) + " to " +
                            std::to_string(play.to) + " notify";
  const unsigned result = ::mciSendStringA(start.c_str(), reply, replyCapacity, window_);
  if (result != 0) return result;

  // The span's length in samples of the speech file's rate, and a margin.
  const uint64_t spanMs =
      play.to > play.from ? static_cast<uint64_t>(play.to - play.from) * 1000 / 22050 : 0;
  const uint64_t deadline = ::GetTickCount64() + spanMs + 1000;
  const std::string stop = "stop " + play.alias;
  const std::string mode = "status " + play.alias + " mode";
  for (;;) {
    GatherInput();
    if (EndRequestQueued()) {
      ::mciSendStringA(stop.c_str(), nullptr, 0, nullptr);
      lastWaitEnd_ = SpeechWaitEnd::EndRequested;
      return 0;
    }
    if (sound_.keyCutsSpeech && KeyArrivalQueued()) {
      ::mciSendStringA(stop.c_str(), nullptr, 0, nullptr);
      lastWaitEnd_ = SpeechWaitEnd::KeyPressed;
      return 0;
    }
    // Only "stopped" is the end: the device may say "seeking" or "not ready"
    // on its way to playing.  A device that cannot say is taken as done.
    char state[32] = {};
    if (::mciSendStringA(mode.c_str(), state, sizeof state, nullptr) != 0 ||
        std::string(state) == "stopped") {
      return 0;
    }
    const uint64_t now = ::GetTickCount64();
    if (now >= deadline) {
      ::mciSendStringA(stop.c_str(), nullptr, 0, nullptr);
      lastWaitEnd_ = SpeechWaitEnd::TimedOut;
      return 0;
    }
    const auto timeout = static_cast<DWORD>(std::min<uint64_t>(deadline - now, 100));
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeout, QS_ALLINPUT);
  }
}

bool Win32Platform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  return ::sndPlaySoundA(reinterpret_cast<const char*>(wave), flags) != FALSE;
}

}  // namespace pinorama::platform
