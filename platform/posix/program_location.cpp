#include "platform/posix/program_location.h"

#include <system_error>

#include "platform/windows1252.h"

#ifndef PINORAMA_DATA_DIR
#define PINORAMA_DATA_DIR "/usr/local/share/games/pinorama"
#endif
// The data folder seen from the binary's folder, for an installed tree that
// has been moved or unpacked somewhere else than its prefix.
#ifndef PINORAMA_DATA_DIR_FROM_BINARY
#define PINORAMA_DATA_DIR_FROM_BINARY "../share/games/pinorama"
#endif

namespace pinorama::platform {

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe;
}

std::string ModulePathWindows1252() { return Utf8ToWindows1252(ExecutablePath().string()); }

std::vector<std::filesystem::path> SpeechSearchFolders() {
  std::vector<std::filesystem::path> dirs;
  std::error_code ec;
  std::filesystem::path current = std::filesystem::current_path(ec);
  dirs.push_back(ec ? std::filesystem::path(".") : current);
  dirs.emplace_back(PINORAMA_DATA_DIR);
  const std::filesystem::path exe = ExecutablePath();
  if (exe.has_parent_path()) {
    dirs.push_back((exe.parent_path() / PINORAMA_DATA_DIR_FROM_BINARY).lexically_normal());
    dirs.push_back(exe.parent_path());
    if (exe.parent_path().has_parent_path()) dirs.push_back(exe.parent_path().parent_path());
  }
  return dirs;
}

}  // namespace pinorama::platform
