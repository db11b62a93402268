// Scripted keyboard input: the messages Windows sends for a key press, for
// HeadlessPlatform::Script.  Every message carries the modifier bits that
// were held (kModShift, kModCtrl, kModAlt) and the time it becomes
// available.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace pinorama::platform {

using KeyScript = std::vector<ScriptedMessage>;

// Key-down, the character message the key types under these modifiers (if
// any) and key-up.  Alt without Ctrl, and F10, give the system-key messages;
// no character is typed while Alt is held.  Ctrl+letter types the control
// code 1..26; Ctrl+Enter and Ctrl+Backspace type 13 and 8 with Ctrl held.
KeyScript PressKey(uint8_t virtualKey, uint8_t modifiers = 0, uint64_t atMs = 0);

// Types each byte as a plain keyboard would: letters (capitals with Shift),
// digits, space, Enter ('\r' or '\n'), Backspace, Tab and Escape as key
// presses; any other byte as a lone character message.
KeyScript TypeText(std::string_view bytes, uint64_t atMs = 0);

// One half of a key press, for chords.
KeyScript KeyDown(uint8_t virtualKey, uint8_t modifiers = 0, uint64_t atMs = 0);
KeyScript KeyUp(uint8_t virtualKey, uint8_t modifiers = 0, uint64_t atMs = 0);

// A lone msg::Char.
KeyScript CharMessage(uint8_t character, uint8_t modifiers = 0, uint64_t atMs = 0);

KeyScript Concat(std::initializer_list<KeyScript> parts);
KeyScript operator+(KeyScript first, const KeyScript& second);

}  // namespace pinorama::platform
