// What a key sends, the same for every backend: key-down (or system
// key-down), the character the key types, key-up, as the Windows keyboard
// sends them.  A backend names the key (a virtual-key code) and the
// modifiers held; only the character a printable key types under the
// keyboard layout is the backend's own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/messages.h"

namespace pinorama::platform {

// A message with the modifiers (kMod* bits) held when it was produced.
struct TranslatedMessage {
  Message message;
  uint8_t modifiers = 0;
  friend bool operator==(const TranslatedMessage&, const TranslatedMessage&) = default;
};

// One key going down or coming up.
struct KeyEvent {
  uint8_t virtualKey = 0;
  uint8_t modifiers = 0;  // kMod* bits held
  bool down = true;
  bool repeat = false;    // a held key's repeated key-down
};

// Bits of a key message's lParam.
inline constexpr intptr_t kKeyRepeatCountOne = 1;
inline constexpr intptr_t kKeyAltContext = intptr_t{1} << 29;
inline constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;
inline constexpr intptr_t kKeyReleased = intptr_t{1} << 31;

// Alt counts as held for the Alt key's own release, although the modifier
// state has already lost it then.
bool AltInEffect(const KeyEvent& event);

// Alt without Ctrl, and F10, give the system-key messages.
bool IsSystemKey(const KeyEvent& event);

// The lParam Windows gives the event's key message.
intptr_t KeyParam(const KeyEvent& event);

// The modifiers the console is to see with a key.  The Braille keyboard's
// switches, Ctrl+Alt+F11 and Ctrl+Alt+F12, are on Ctrl+Shift+F11/F12 and
// Ctrl+Alt+Shift+F11/F12 as well: X desktops keep the Ctrl+Alt ones for
// switching terminals and some Windows graphics drivers take them as hot
// keys; kitty keeps Ctrl+Shift+F11 for its full screen.  Ctrl+Alt+Shift is
// taken by none of them (nor by foot, WezTerm or the browsers), so it is the
// one binding that reaches the game everywhere.
uint8_t SwitchAliasModifiers(uint8_t virtualKey, uint8_t modifiers);

// The character a key types whatever the layout: Enter 13 and Backspace 8,
// Escape 27 and Tab 9 without Ctrl, Ctrl+letter 1 to 26 and Ctrl+Space 32;
// nothing while Alt is held.
std::optional<uint8_t> ControlCharacter(uint8_t virtualKey, uint8_t modifiers);

// The messages of one key event, each with lParam: key-down (or system
// key-down) followed by msg::Char for `typed` when the key goes down, or
// key-up (or system key-up).
std::vector<TranslatedMessage> KeyMessages(const KeyEvent& event, std::optional<uint8_t> typed,
                                           intptr_t lParam);

}  // namespace pinorama::platform
