#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_platform_impl.h"

#ifndef PINORAMA_DATA_DIR
#define PINORAMA_DATA_DIR "/usr/local/share/games/pinorama"
#endif
// The data folder seen from the binary's folder, for an installed tree that
// has been moved or unpacked somewhere else than its prefix.
#ifndef PINORAMA_DATA_DIR_FROM_BINARY
#define PINORAMA_DATA_DIR_FROM_BINARY "../share/games/pinorama"
#endif

namespace pinorama::platform {
namespace {

std::vector<std::filesystem::path> SpeechSearchDirs() {
  std::vector<std::filesystem::path> dirs;
  std::error_code ec;
  std::filesystem::path current = std::filesystem::current_path(ec);
  dirs.push_back(ec ? std::filesystem::path(".") : current);
  dirs.emplace_back(PINORAMA_DATA_DIR);
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) {
    dirs.push_back((exe.parent_path() / PINORAMA_DATA_DIR_FROM_BINARY).lexically_normal());
    dirs.push_back(exe.parent_path());
    if (exe.parent_path().has_parent_path()) dirs.push_back(exe.parent_path().parent_path());
  }
  return dirs;
}

}  // namespace

SdlPlatform::SdlPlatform(std::unique_ptr<SdlLibraries> libraries)
    : libraries_(std::move(libraries)),
      wakeEvent_(SDL_RegisterEvents(1)),
      audio_(wakeEvent_, SpeechSearchDirs(), this) {}

std::unique_ptr<Platform> CreateSdlPlatform(std::string& error) {
  auto libraries = std::make_unique<SdlLibraries>();
  if (!libraries->Init(error)) return nullptr;
  return std::make_unique<SdlPlatform>(std::move(libraries));
}

}  // namespace pinorama::platform
