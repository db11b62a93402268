// A game on the headless platform, run in a fresh temporary directory (the
// results file lives in the current directory), with keys scripted one
// press at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "game/game.h"
#include "platform/headless/keyboard_script.h"
#include "tests/speech/listening_platform.h"

namespace pinorama::testing {

// Makes a temporary directory current for the life of the object.
class TemporaryDirectory {
 public:
  TemporaryDirectory() : previous_(std::filesystem::current_path()) {
    std::random_device random;
    for (int attempt = 0; path_.empty(); ++attempt) {
      if (attempt == 100) throw std::runtime_error("no temporary directory could be made");
      const auto candidate = std::filesystem::temp_directory_path() /
                             ("pinorama-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
    std::filesystem::current_path(path_);
  }
  ~TemporaryDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class GameTest : public ::testing::Test {
 public:
  // Far enough apart that each press arrives only when the game waits for
  // it, never while an earlier answer is still being acted on.
  static constexpr uint64_t kPressGap = 1'000'000;

 protected:
  GameTest() { platform.watched = &console; }

  void Press(uint8_t virtualKey, uint8_t modifiers = 0) {
    platform.Script(platform::PressKey(virtualKey, modifiers, nextPressAt_));
    nextPressAt_ += kPressGap;
  }
  void Press(uint8_t virtualKey, int times) {
    for (int i = 0; i < times; ++i) Press(virtualKey);
  }
  // Typed together, as one burst.
  void Type(std::string_view bytes) {
    platform.Script(platform::TypeText(bytes, nextPressAt_));
    nextPressAt_ += kPressGap;
  }

  // Runs the main sequence as the program does; the exit code, or nullopt
  // when the game is left waiting for keys that never come.
  std::optional<int> Run() {
    std::optional<int> code;
    try {
      game.Run();
      code = 0;
    } catch (const console::ProgramExit& exit) {
      code = exit.code;
    } catch (const platform::ScriptExhausted&) {
      return std::nullopt;
    }
    console.ConsoleAtExit();
    return code;
  }

  // Runs one step of the game; the exit code it ended the program with, if
  // it did.
  template <typename Step>
  std::optional<int> Attempt(Step step) {
    try {
      step();
    } catch (const console::ProgramExit& exit) {
      return exit.code;
    }
    return std::nullopt;
  }

  std::string Screen() const { return ScreenText(console); }
  std::vector<std::string> ErrorBoxes() const { return platform.LogLines("errorbox "); }
  std::filesystem::path ResultsPath() const { return directory.Path() / "result.txt"; }

  TemporaryDirectory directory;
  ListeningPlatform platform;
  console::Console console{platform};
  game::Game game{console};

 private:
  uint64_t nextPressAt_ = kPressGap;
};

// Events from the first one equal to `from` on (all of them when absent).
inline std::vector<std::string> From(const std::vector<std::string>& events,
                                     const std::string& from) {
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i] == from) return {events.begin() + static_cast<long>(i), events.end()};
  }
  return events;
}

inline const std::vector<std::string> kShortBeep{"tone 500", "sleep 100", "tone stop"};

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace pinorama::testing
