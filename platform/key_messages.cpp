/*
 * Derives the Windows key messages for one key event from its virtual key and modifier bits.
 * AltInEffect feeds IsSystemKey and KeyParam. KeyMessages uses IsSystemKey to pick normal or
 * system messages. ControlCharacter gives the layout-free characters, and SwitchAliasModifiers
 * rewrites the modifiers of the Braille switch keys.
 */
#include "platform/key_messages.h"

namespace pinorama::platform {

bool AltInEffect(const KeyEvent& event) {
  // On the Alt key's own release, kModAlt is already cleared, so that case is tested on the key
  // itself.
  return (event.modifiers & kModAlt) != 0 || (!event.down && event.virtualKey == vk::Menu);
}

bool IsSystemKey(const KeyEvent& event) {
  const bool ctrl = (event.modifiers & kModCtrl) != 0;
  // Ctrl+Alt+key is not a system key, but F10 is one even with Ctrl.
  return (AltInEffect(event) && !ctrl) || event.virtualKey == vk::F10;
}

intptr_t KeyParam(const KeyEvent& event) {
  // Alt+X released gives 1 | 1<<29 | 1<<30 | 1<<31.
  intptr_t lParam = kKeyRepeatCountOne;
  if (AltInEffect(event)) lParam |= kKeyAltContext;
  if (!event.down) lParam |= kKeyWasDown | kKeyReleased;
  if (event.down && event.repeat) lParam |= kKeyWasDown;
  return lParam;
}

uint8_t SwitchAliasModifiers(uint8_t virtualKey, uint8_t modifiers) {
  const bool switchKey = virtualKey == vk::F11 || virtualKey == vk::F12;
  // Only these exact sets match: Ctrl+Shift+F11 becomes Ctrl+Alt+F11, while Shift+F11 or
  // Ctrl+Shift+F5 pass through unchanged.
  const bool alias = modifiers == (kModCtrl | kModShift) ||
                     modifiers == (kModCtrl | kModAlt | kModShift);
  return switchKey && alias ? uint8_t{kModCtrl | kModAlt} : modifiers;
}

std::optional<uint8_t> ControlCharacter(uint8_t virtualKey, uint8_t modifiers) {
  const bool ctrl = (modifiers & kModCtrl) != 0;
  // Alt is tested before anything else, so Alt+Enter types nothing.
  if ((modifiers & kModAlt) != 0) return std::nullopt;
  switch (virtualKey) {
    case vk::Return: return uint8_t{13};
    case vk::Back: return uint8_t{8};
    case vk::Escape: return ctrl ? std::nullopt : std::optional<uint8_t>{27};
    case vk::Tab: return ctrl ? std::nullopt : std::optional<uint8_t>{9};
    default: break;
  }
  if (!ctrl) return std::nullopt;
  if (virtualKey == vk::Space) return uint8_t{32};
  // Ctrl+A is 1 and Ctrl+Z is 26.
  if (virtualKey >= vk::LetterA && virtualKey < vk::LetterA + 26) {
    return static_cast<uint8_t>(virtualKey - vk::LetterA + 1);
  }
  return std::nullopt;
}

std::vector<TranslatedMessage> KeyMessages(const KeyEvent& event, std::optional<uint8_t> typed,
                                           intptr_t lParam) {
  const bool system = IsSystemKey(event);
  const uint8_t mods = event.modifiers;
  if (!event.down) {
    // A release gives a single message and never a character.
    return {{Message{system ? msg::SysKeyUp : msg::KeyUp, event.virtualKey, lParam}, mods}};
  }
  std::vector<TranslatedMessage> out{
      {Message{system ? msg::SysKeyDown : msg::KeyDown, event.virtualKey, lParam}, mods}};
  // The character message is msg::Char even after a system key-down, and it shares the key's
  // lParam and modifiers.
  if (typed) out.push_back({Message{msg::Char, *typed, lParam}, mods});
  return out;
}

}  // namespace pinorama::platform
