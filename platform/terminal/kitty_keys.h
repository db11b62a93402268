// The kitty keyboard protocol ("progressive enhancement"): how a terminal
// is asked whether it speaks it, what is asked of it then, and the key
// events it sends, decoded into key strokes with their press, repeat and
// release.  Terminals that speak it: kitty, foot, WezTerm, Alacritty 0.13
// and later, ghostty, iTerm2, rio.
//
//   bytes from the terminal          key strokes
//   ESC [ 102 ; ; 102 u              F press, types 'f'
//   ESC [ 102 ; 1 : 3 u              F release
//   ESC [ 233 ; ; 233 u              é (no key of its own) press
//   ESC [ 57442 ; 5 u                Ctrl press, types nothing
//   ESC [ 23 ; 6 : 1 ~               F11 press with Ctrl+Shift
//   ESC [ A                          Up press (no modifiers, no event)
//   ESC [ 1 ; 1 : 3 A                Up release
//   a, ESC O P, ESC x, ESC [ Z ...   as without the protocol: taps
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_strokes.h"

namespace pinorama::platform::kitty {

// Disambiguate escape codes, report event types, report all keys as escape
// codes, report associated text: every key comes as an escape code with
// press, repeat and release, and keys that type still say what they type.
inline constexpr int kWantedFlags = 1 | 2 | 8 | 16;
// Without event types and all keys as escape codes, letters have no
// releases.
inline constexpr int kReleaseFlags = 2 | 8;

// The flags now in force, then the primary device attributes: a terminal
// that answers the second but not the first does not speak the protocol.
inline constexpr std::string_view kQuery = "\x1b[?u\x1b[c";
// Pushes `flags` on the terminal's stack of keyboard modes.
std::string PushFlags(int flags);
// Pops what PushFlags pushed: the keyboard as it was.
inline constexpr std::string_view kPopFlags = "\x1b[<u";

// Reads the terminal's answers to kQuery (sent once or more) out of its
// input, which may hold keys typed meanwhile.
class QueryAnswers {
 public:
  // Takes bytes from the terminal and returns those that are no answer, in
  // order.  An answer cut at the end waits for the rest.
  std::string Take(std::string_view bytes);
  // What waits for the rest of an answer: typed bytes after all, when no
  // more comes.
  std::string Rest();
  // How many queries the device attributes have answered.
  size_t Answered() const { return flags_.size(); }
  // The flags answer to query `index` (0 is the first), when it came before
  // that query's device attributes.
  std::optional<int> FlagsOf(size_t index) const;

 private:
  std::string pending_;
  std::vector<std::optional<int>> flags_;  // of each answered query
  std::optional<int> current_;             // of the query not yet answered
};

// Turns what the terminal sends into key strokes: the protocol's CSI u
// forms and the legacy-shaped CSI 1;mods:event A..Z and CSI n;mods:event ~
// with their event types; anything else a terminal sends (text, ESC x,
// SS3) as taps, text as terminal_text.h decodes it.  Malformed and unknown
// sequences are dropped whole.
class KeyDecoder {
 public:
  // The strokes of `bytes`, which follow those given before.  A sequence
  // cut at the end waits for the rest (the longest kept is bounded).
  std::vector<KeyStroke> Feed(std::string_view bytes);
  // The same for bytes sent before the terminal was asked for the
  // protocol: no release follows their presses, which are taps.
  std::vector<KeyStroke> FeedLegacy(std::string_view bytes);
  // Whether part of a sequence waits.
  bool Waiting() const { return !pending_.empty(); }

 private:
  std::string pending_;
};

}  // namespace pinorama::platform::kitty
