// A page's keyboard events as the messages a Windows keyboard produces:
// key-down (or system key-down), the character it types, key-up.  The page
// hands over each event's `code` (the key's place), its `key` (what it
// types under the layout, or the key's name) and the modifiers held.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/key_messages.h"

namespace pinorama::platform {

struct PageKeyEvent {
  std::string_view code;  // KeyboardEvent.code: "KeyA", "ArrowLeft", "Numpad4"
  std::string_view key;   // KeyboardEvent.key: "a", "é", "Dead", "ArrowLeft"
  uint8_t modifiers = 0;  // kMod* bits: shiftKey, ctrlKey, altKey
  bool altGraph = false;  // AltGr held: the layout's third level, not Ctrl+Alt
  bool down = true;
  bool repeat = false;
};

// The virtual-key code of a key, 0 when it has none.  Letters follow the
// keyboard layout (the key typed); digits, punctuation and the keypad
// follow the key's place, as Windows numbers them.
uint8_t PageVirtualKey(std::string_view code, std::string_view key, uint8_t modifiers);

// The messages of one event; none for a key with no virtual-key code.
// The character of a key-down is what `key` types (accented letters as
// composed, in Windows-1252; nothing it cannot hold), or the control
// character of Enter, Backspace, Escape, Tab and Ctrl+letter; text typed
// with Ctrl or Alt held is none, unless through AltGr.
std::vector<TranslatedMessage> TranslatePageKey(const PageKeyEvent& event);

}  // namespace pinorama::platform
