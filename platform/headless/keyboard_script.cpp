/*
 * Turns a script of key presses or text into the scripted messages HeadlessPlatform queues, using
 * the same message rules as the live keyboard. Each helper builds a KeyScript (a vector of
 * ScriptedMessage), and every message of one call gets the same atMs. TypeText maps each byte to a
 * key and calls PressKey. PressKey takes key-down and the typed character from KeyMessages, then
 * appends KeyUp. Concat and operator+ join scripts in order.
 */
#include "platform/headless/keyboard_script.h"

#include <optional>

#include "platform/key_messages.h"

namespace pinorama::platform {
namespace {

// Used only for the lone character message, which has no key behind it.
ScriptedMessage Make(uint32_t message, uint32_t wParam, uint8_t modifiers, uint64_t atMs) {
  return ScriptedMessage{Message{message, wParam, 0}, modifiers, atMs};
}

// The messages of one key event; scripted messages leave lParam 0.
KeyScript FromKeyEvent(const KeyEvent& event, std::optional<uint8_t> typed, uint64_t atMs) {
  KeyScript script;
  for (const TranslatedMessage& m : KeyMessages(event, typed, 0)) {
    script.push_back(ScriptedMessage{m.message, m.modifiers, atMs});
  }
  return script;
}

// The character a US keyboard types for this key, without dead keys or
// Caps Lock.
std::optional<uint8_t> TypedCharacter(uint8_t virtualKey, uint8_t modifiers) {
  // Checked first, so Ctrl+C types 3 and Enter types 13 even without Ctrl, before the rule that
  // Ctrl or Alt types nothing.
  if (const std::optional<uint8_t> control = ControlCharacter(virtualKey, modifiers)) return control;
  if ((modifiers & (kModAlt | kModCtrl)) != 0) return std::nullopt;
  const bool shift = (modifiers & kModShift) != 0;
  if (virtualKey >= vk::LetterA && virtualKey <= vk::LetterA + 25) {
    return static_cast<uint8_t>((shift ? 'A' : 'a') + (virtualKey - vk::LetterA));
  }
  if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit0 + 9) {
    static constexpr char kShifted[] = ")!@#$%^&*(";
    const int index = virtualKey - vk::Digit0;
    // Shift+2 gives kShifted[2], '@'; without Shift it gives '2'.
    return static_cast<uint8_t>(shift ? kShifted[index] : '0' + index);
  }
  if (virtualKey == vk::Space) return uint8_t{32};
  return std::nullopt;
}

}  // namespace

KeyScript KeyDown(uint8_t virtualKey, uint8_t modifiers, uint64_t atMs) {
  return FromKeyEvent(KeyEvent{virtualKey, modifiers, true, false}, std::nullopt, atMs);
}

KeyScript KeyUp(uint8_t virtualKey, uint8_t modifiers, uint64_t atMs) {
  return FromKeyEvent(KeyEvent{virtualKey, modifiers, false, false}, std::nullopt, atMs);
}

KeyScript CharMessage(uint8_t character, uint8_t modifiers, uint64_t atMs) {
  return {Make(msg::Char, character, modifiers, atMs)};
}

KeyScript PressKey(uint8_t virtualKey, uint8_t modifiers, uint64_t atMs) {
  // Key-up carries the same modifiers as key-down, so for Shift+A the script is key-down, 'A',
  // key-up, each with kModShift.
  return FromKeyEvent(KeyEvent{virtualKey, modifiers, true, false},
                      TypedCharacter(virtualKey, modifiers), atMs) +
         KeyUp(virtualKey, modifiers, atMs);
}

// "a\n" gives six messages: key-down A, 'a', key-up A, key-down Return, character 13, key-up
// Return.
KeyScript TypeText(std::string_view bytes, uint64_t atMs) {
  KeyScript script;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    KeyScript press;
    if (byte >= 'a' && byte <= 'z') {
      press = PressKey(static_cast<uint8_t>(byte - 'a' + vk::LetterA), 0, atMs);
    } else if (byte >= 'A' && byte <= 'Z') {
      // Shift makes TypedCharacter type the capital.
      press = PressKey(byte, kModShift, atMs);
    } else if (byte >= '0' && byte <= '9') {
      press = PressKey(byte, 0, atMs);
    } else if (byte == ' ') {
      press = PressKey(vk::Space, 0, atMs);
    } else if (byte == '\r' || byte == '\n') {
      press = PressKey(vk::Return, 0, atMs);
    } else if (byte == 8) {
      press = PressKey(vk::Back, 0, atMs);
    } else if (byte == 9) {
      press = PressKey(vk::Tab, 0, atMs);
    } else if (byte == 27) {
      press = PressKey(vk::Escape, 0, atMs);
    } else {
      // Such a byte gets no key-down or key-up, only msg::Char.
      press = CharMessage(byte, 0, atMs);
    }
    script.insert(script.end(), press.begin(), press.end());
  }
  return script;
}

KeyScript Concat(std::initializer_list<KeyScript> parts) {
  KeyScript script;
  for (const KeyScript& part : parts) script.insert(script.end(), part.begin(), part.end());
  return script;
}

// first is taken by value, so appending to it leaves the caller's script untouched.
KeyScript operator+(KeyScript first, const KeyScript& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace pinorama::platform
