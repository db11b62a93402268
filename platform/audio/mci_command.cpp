/*
 * Splits a command into whitespace-separated words and matches them against the four command
 * shapes by position and word count. Keywords compare case-insensitively against lower-case
 * literals, while file and alias words are kept as typed. Numbers pass only as plain digits that
 * fit in 64 bits. Any mismatch yields nullopt, never a partly filled command.
 */
#include "platform/audio/mci_command.h"

#include <charconv>
#include <vector>

namespace pinorama::platform::audio {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Runs of whitespace collapse and leading or trailing whitespace makes no empty words, so a file
// name containing a space splits in two and fails the word count.
std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// expected must be lower case; only ASCII A to Z are folded.
bool WordIs(std::string_view word, std::string_view expected) {
  if (word.size() != expected.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != expected[i]) return false;
  }
  return true;
}

// Plain decimal digits only: no sign, no spaces, no overflow.
std::optional<int64_t> ParseNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The digit check excludes signs, while from_chars still rejects values above the int64 range,
  // such as twenty nines.
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<MciCommand> ParseMciCommand(std::string_view text) {
  const std::vector<std::string_view> w = SplitWords(text);
  if (w.empty()) return std::nullopt;

  if (WordIs(w[0], "open")) {
    // Exactly six words: open, the file, type, waveaudio, alias and the alias name.
    if (w.size() != 6 || !WordIs(w[2], "type") || !WordIs(w[3], "waveaudio") ||
        !WordIs(w[4], "alias")) {
      return std::nullopt;
    }
    MciCommand command{};
    command.verb = MciCommand::Verb::Open;
    command.file = std::string(w[1]);
    command.alias = std::string(w[5]);
    return command;
  }
  if (WordIs(w[0], "set")) {
    if (w.size() != 5 || !WordIs(w[2], "time") || !WordIs(w[3], "format") ||
        !WordIs(w[4], "samples")) {
      return std::nullopt;
    }
    MciCommand command{};
    command.verb = MciCommand::Verb::SetTimeFormatSamples;
    command.alias = std::string(w[1]);
    return command;
  }
  if (WordIs(w[0], "play")) {
    // "wait" may be left off: the play then returns at once.
    if (w.size() != 6 && w.size() != 7) return std::nullopt;
    if (!WordIs(w[2], "from") || !WordIs(w[4], "to")) return std::nullopt;
    const bool wait = w.size() == 7;
    // When present, the seventh word must be wait; otherwise the play returns without waiting.
    if (wait && !WordIs(w[6], "wait")) return std::nullopt;
    const std::optional<int64_t> from = ParseNumber(w[3]);
    const std::optional<int64_t> to = ParseNumber(w[5]);
    if (!from || !to) return std::nullopt;
    MciCommand command{};
    command.verb = MciCommand::Verb::Play;
    command.alias = std::string(w[1]);
    command.from = *from;
    command.to = *to;
    command.wait = wait;
    return command;
  }
  if (WordIs(w[0], "close")) {
    if (w.size() != 2) return std::nullopt;
    MciCommand command{};
    command.verb = MciCommand::Verb::Close;
    command.alias = std::string(w[1]);
    return command;
  }
  // Any other first word is not part of the language.
  return std::nullopt;
}

}  // namespace pinorama::platform::audio
