// Keys as a terminal reports them, and the window messages each one makes.
// Most terminals report no releases: every key-down is followed at once by
// its key-up.  Terminals of the kitty keyboard protocol, once asked, report
// presses, repeats and releases apart (platform/terminal/kitty_keys.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_messages.h"
#include "platform/messages.h"

namespace pinorama::platform {

// What happened to a key: pressed and released at once (all a terminal
// without releases says), or pressed, repeated while held, released.
enum class KeyPhase : uint8_t { Tap, Press, Repeat, Release };

// One key event: its virtual-key code (0 for a character with no key of
// its own, such as é), the kMod* bits held and the Windows-1252 character
// it types, if any.
struct KeyStroke {
  uint8_t virtualKey = 0;
  uint8_t modifiers = 0;
  std::optional<uint8_t> character;
  KeyPhase phase = KeyPhase::Tap;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// A window message with the modifiers held, as the shared key rule gives it.
using KeyMessage = TranslatedMessage;

// Key-down (system key-down for Alt combinations and F10) and the
// character unless Alt is held, for a press or a repeat (a repeat's
// key-down says the key was down); key-up for a release; both for a tap
// (platform/key_messages.h).
std::vector<KeyMessage> KeyStrokeMessages(const KeyStroke& stroke);

// The key press of a character a terminal sends: control codes are
// Enter (CR), Ctrl+Enter (LF), Tab, Escape, Backspace (DEL) and
// Ctrl+letter; characters outside Windows-1252 give nothing.
std::optional<KeyStroke> CharacterStroke(char32_t c);

// A terminal key with the terminfo capability that names it.
struct NamedKey {
  std::string name;  // "kcub1", "kLFT5", "kf25", ...
  uint8_t virtualKey = 0;
  uint8_t modifiers = 0;
};

// Every key the game can use as terminfo names it: the plain keys, the
// extended names of modified ones (kLFT, kLFT3 ... kLFT8) and the function
// keys beyond F12 (kf13 ... kf63: Shift, Ctrl, Ctrl+Shift, Alt, Alt+Shift).
const std::vector<NamedKey>& TerminfoKeyNames();

// The sequence a terminal of xterm's family sends for a key with
// modifiers, from the key's plain sequence ("\E[23~" -> "\E[23;7~" for
// Ctrl+Alt, "\EOP" -> "\E[1;5P" for Ctrl); nullopt for other shapes.
std::optional<std::string> ModifiedSequence(std::string_view plain, uint8_t modifiers);

// What the terminal sent: a key code, as ncurses matched it, or a character.
struct TerminalInput {
  bool isKeyCode = false;
  uint32_t value = 0;
  friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

// The key presses of input read together.  Escape followed by a character
// or a key in the same read is that character or key with Alt (terminals
// send Alt+x as ESC x); keyCodeStroke looks a key code up.
std::vector<KeyStroke> DecodeInput(
    const std::vector<TerminalInput>& input,
    const std::function<std::optional<KeyStroke>(int keyCode)>& keyCodeStroke);

}  // namespace pinorama::platform
