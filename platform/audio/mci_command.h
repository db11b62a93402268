// The small multimedia command language the segment player speaks:
//   open <file> type waveaudio alias <alias>
//   set <alias> time format samples
//   play <alias> from <n> to <n> wait
//   close <alias>
// Parsed here once for every backend.  A play before the time format is set
// counts milliseconds, as the command language's default time format does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pinorama::platform::audio {

struct MciCommand {
  enum class Verb { Open, SetTimeFormatSamples, Play, Close } verb;
  std::string file;   // Open
  std::string alias;  // every verb
  int64_t from = 0;   // Play (64 bits: Windows' long has 32)
  int64_t to = 0;     // Play
  bool wait = false;  // Play
};

// nullopt for anything outside the language above (words are matched
// case-insensitively, numbers must be plain non-negative decimals).
std::optional<MciCommand> ParseMciCommand(std::string_view text);

// Error numbers a backend answers with (0 is success).
inline constexpr unsigned kMciErrorUnrecognizedCommand = 261;
inline constexpr unsigned kMciErrorNoOutputDevice = 262;
inline constexpr unsigned kMciErrorInvalidDeviceName = 263;
inline constexpr unsigned kMciErrorFileNotFound = 275;
inline constexpr unsigned kMciErrorOutOfRange = 282;
inline constexpr unsigned kMciErrorDuplicateAlias = 289;
inline constexpr unsigned kMciErrorInvalidFile = 296;  // not a file this device can play

}  // namespace pinorama::platform::audio
