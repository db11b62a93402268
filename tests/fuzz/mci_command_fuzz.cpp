// Feeds arbitrary text to the command parser.  Whatever it accepts must be
// well formed, and writing an accepted command out again in its plain form
// must parse to the same command.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/mci_command.h"

namespace {

using pinorama::platform::audio::MciCommand;
using pinorama::platform::audio::ParseMciCommand;

// Only the six ASCII whitespace characters count as space here, so the result does not depend on
// the locale or on whether char is signed.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A word is non-empty and has no whitespace; the alias of every command, and the file of an open,
// must be one.
bool IsWord(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (IsSpace(c)) return false;
  }
  return true;
}

// Rebuilds the plain text of a command, with single spaces between fields; e.g. a play of alias x
// from 0 to 10 with wait gives "play x from 0 to 10 wait". It parses back to the same command only
// while alias and file are single words, which the checks above enforce first.
std::string Plain(const MciCommand& c) {
  switch (c.verb) {
    case MciCommand::Verb::Open:
      return "open " + c.file + " type waveaudio alias " + c.alias;
    case MciCommand::Verb::SetTimeFormatSamples:
      return "set " + c.alias + " time format samples";
    case MciCommand::Verb::Play:
      return "play " + c.alias + " from " + std::to_string(c.from) + " to " +
             std::to_string(c.to) + (c.wait ? " wait" : "");
    case MciCommand::Verb::Close:
      return "close " + c.alias;
  }
  // Reached only for a verb value outside the four handled enumerators.
  __builtin_trap();
}

// Compares all six fields the parser fills, so a round trip that changes any of them is caught.
bool Same(const MciCommand& a, const MciCommand& b) {
  return a.verb == b.verb && a.file == b.file && a.alias == b.alias && a.from == b.from &&
         a.to == b.to && a.wait == b.wait;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<MciCommand> parsed = ParseMciCommand(text);
  // Rejected text is not a failure; only accepted commands are checked.
  if (!parsed) return 0;

  // Fields a verb does not use must keep their defaults: a file only for open, and positions or
  // wait only for play.
  if (!IsWord(parsed->alias)) __builtin_trap();
  if (parsed->verb == MciCommand::Verb::Open) {
    if (!IsWord(parsed->file)) __builtin_trap();
  } else if (!parsed->file.empty()) {
    __builtin_trap();
  }
  if (parsed->verb == MciCommand::Verb::Play) {
    if (parsed->from < 0 || parsed->to < 0) __builtin_trap();
  } else if (parsed->from != 0 || parsed->to != 0 || parsed->wait) {
    __builtin_trap();
  }
  // Every accepted word came from the text.
  if (parsed->alias.size() > size || parsed->file.size() > size) __builtin_trap();

  // Writing the command out and parsing it again must give an equal command.
  const std::optional<MciCommand> again = ParseMciCommand(Plain(*parsed));
  if (!again || !Same(*again, *parsed)) __builtin_trap();
  return 0;
}
