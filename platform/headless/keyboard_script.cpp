#include "platform/headless/keyboard_script.h"

#include <optional>

namespace pinorama::platform {
namespace {

bool IsSystemKey(uint8_t virtualKey, uint8_t modifiers) {
  const bool alt = (modifiers & kModAlt) != 0;
  const bool ctrl = (modifiers & kModCtrl) != 0;
  return (alt && !ctrl) || virtualKey == vk::F10;
}

ScriptedMessage Make(uint32_t message, uint32_t wParam, uint8_t modifiers, uint64_t atMs) {
  return ScriptedMessage{Message{message, wParam, 0}, modifiers, atMs};
}

// The character a US keyboard types for this key, without dead keys or
// Caps Lock.
std::optional<uint8_t> TypedCharacter(uint8_t virtualKey, uint8_t modifiers) {
  if ((modifiers & kModAlt) != 0) return std::nullopt;
  const bool ctrl = (modifiers & kModCtrl) != 0;
  const bool shift = (modifiers & kModShift) != 0;
  if (virtualKey >= vk::LetterA && virtualKey <= vk::LetterA + 25) {
    const int index = virtualKey - vk::LetterA;
    if (ctrl) return static_cast<uint8_t>(index + 1);
    return static_cast<uint8_t>((shift ? 'A' : 'a') + index);
  }
  if (virtualKey >= vk::Digit0 && virtualKey <= vk::Digit0 + 9) {
    if (ctrl) return std::nullopt;
    static constexpr char kShifted[] = ")!@#$%^&*(";
    const int index = virtualKey - vk::Digit0;
    return static_cast<uint8_t>(shift ? kShifted[index] : '0' + index);
  }
  switch (virtualKey) {
    case vk::Space: return uint8_t{32};
    case vk::Return: return uint8_t{13};
    case vk::Back: return uint8_t{8};
    case vk::Escape: return uint8_t{27};
    case vk::Tab:
      if (ctrl) return std::nullopt;
      return uint8_t{9};
    default: return std::nullopt;
  }
}

}  // namespace

KeyScript KeyDown(uint8_t virtualKey, uint8_t modifiers, uint64_t atMs) {
  const uint32_t message = IsSystemKey(virtualKey, modifiers) ? msg::SysKeyDown : msg::KeyDown;
  return {Make(message, virtualKey, modifiers, atMs)};
}

KeyScript KeyUp(uint8_t virtualKey, uint8_t modifiers, uint64_t atMs) {
  const uint32_t message = IsSystemKey(virtualKey, modifiers) ? msg::SysKeyUp : msg::KeyUp;
  return {Make(message, virtualKey, modifiers, atMs)};
}

KeyScript CharMessage(uint8_t character, uint8_t modifiers, uint64_t atMs) {
  return {Make(msg::Char, character, modifiers, atMs)};
}

KeyScript PressKey(uint8_t virtualKey, uint8_t modifiers, uint64_t atMs) {
  KeyScript script = KeyDown(virtualKey, modifiers, atMs);
  if (const std::optional<uint8_t> typed = TypedCharacter(virtualKey, modifiers)) {
    script.push_back(Make(msg::Char, *typed, modifiers, atMs));
  }
  script.push_back(KeyUp(virtualKey, modifiers, atMs).front());
  return script;
}

KeyScript TypeText(std::string_view bytes, uint64_t atMs) {
  KeyScript script;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    KeyScript press;
    if (byte >= 'a' && byte <= 'z') {
      press = PressKey(static_cast<uint8_t>(byte - 'a' + vk::LetterA), 0, atMs);
    } else if (byte >= 'A' && byte <= 'Z') {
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

KeyScript operator+(KeyScript first, const KeyScript& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace pinorama::platform
