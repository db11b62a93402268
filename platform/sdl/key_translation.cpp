/*
 * Maps SDL keyboard events to Windows virtual-key codes and to the messages a Windows keyboard
 * would send. VirtualKeyOf tries keypad scancodes first, whose meaning depends on Num Lock, then
 * named keys by keycode, then letters by keycode so they follow the layout, and finally digits and
 * punctuation by scancode so they follow the key's position. TranslateKeyEvent builds the key-down
 * or key-up messages from that code and the modifier bits, adding a character only for keys whose
 * character SDL does not send as text. TranslateTextInput turns SDL's typed text into Windows-1252
 * character messages.
 */
#include "platform/sdl/key_translation.h"

#include <optional>

#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

bool NumLockOn(uint16_t mods) { return (mods & KMOD_NUM) != 0; }

// Keypad keys type digits with Num Lock on and move the cursor with it off.
std::optional<uint8_t> KeypadKey(SDL_Scancode scancode, uint16_t mods) {
  // Read on each key, so toggling Num Lock changes the next keypad press at once.
  const bool num = NumLockOn(mods);
  switch (scancode) {
    // The Numpad codes are consecutive, so KP_3 with Num Lock on gives Numpad0 + 3.
    case SDL_SCANCODE_KP_0: return num ? static_cast<uint8_t>(vk::Numpad0 + 0) : vk::Insert;
    case SDL_SCANCODE_KP_1: return num ? static_cast<uint8_t>(vk::Numpad0 + 1) : vk::End;
    case SDL_SCANCODE_KP_2: return num ? static_cast<uint8_t>(vk::Numpad0 + 2) : vk::Down;
    case SDL_SCANCODE_KP_3: return num ? static_cast<uint8_t>(vk::Numpad0 + 3) : vk::Next;
    case SDL_SCANCODE_KP_4: return num ? static_cast<uint8_t>(vk::Numpad0 + 4) : vk::Left;
    // Keypad 5 has no cursor move, so without Num Lock it gives Clear.
    case SDL_SCANCODE_KP_5: return num ? static_cast<uint8_t>(vk::Numpad0 + 5) : vk::Clear;
    case SDL_SCANCODE_KP_6: return num ? static_cast<uint8_t>(vk::Numpad0 + 6) : vk::Right;
    case SDL_SCANCODE_KP_7: return num ? static_cast<uint8_t>(vk::Numpad0 + 7) : vk::Home;
    case SDL_SCANCODE_KP_8: return num ? static_cast<uint8_t>(vk::Numpad0 + 8) : vk::Up;
    case SDL_SCANCODE_KP_9: return num ? static_cast<uint8_t>(vk::Numpad0 + 9) : vk::Prior;
    case SDL_SCANCODE_KP_PERIOD: return num ? vk::Decimal : vk::Delete;
    // The keypad comma gives the same code whatever the Num Lock state.
    case SDL_SCANCODE_KP_COMMA: return vk::AbntC2;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
    case SDL_SCANCODE_KP_PLUS: return vk::Add;
    case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
    case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
    // Keypad Enter gives the same code as the main Enter key.
    case SDL_SCANCODE_KP_ENTER: return vk::Return;
    default: return std::nullopt;
  }
}

std::optional<uint8_t> NamedKey(SDL_Keycode key, uint16_t mods) {
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  // F1 to F12 and F13 to F24 are separate consecutive runs in both numberings, so F5 gives F1 + 4
  // and F15 gives F13 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint8_t>(vk::F1 + (key - SDLK_F1));
  if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<uint8_t>(vk::F13 + (key - SDLK_F13));
  switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN:
    // Both Enter keycodes give Return.
    case SDLK_RETURN2: return vk::Return;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT:
    // Both Alt keys and the mode key, which some layouts report for AltGr, give the menu key.
    case SDLK_MODE: return vk::Menu;
    // Windows reports Ctrl+Pause (the Break key) and Ctrl+Scroll Lock as
    // VK_CANCEL.
    case SDLK_PAUSE: return ctrl ? vk::Cancel : vk::Pause;
    case SDLK_SCROLLLOCK: return ctrl ? vk::Cancel : vk::Scroll;
    case SDLK_CANCEL: return vk::Cancel;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_NUMLOCKCLEAR: return vk::NumLock;
    case SDLK_PRINTSCREEN: return vk::PrintScreen;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_CLEAR: return vk::Clear;
    case SDLK_LGUI: return vk::LeftWin;
    case SDLK_RGUI: return vk::RightWin;
    case SDLK_APPLICATION: return vk::Apps;
    default: return std::nullopt;
  }
}

// Keys named by position: the digit row and the punctuation keys, which
// Windows numbers as the US keyboard has them.
std::optional<uint8_t> PositionalKey(SDL_Scancode scancode) {
  // In SDL's scancode order 1 to 9 come before 0, so 0 is handled in the switch below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<uint8_t>('1' + (scancode - SDL_SCANCODE_1));
  }
  // Only reached when the keycode was not a Latin letter, as with a layout whose letter keys type
  // other scripts; the key's position then names it.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<uint8_t>('A' + (scancode - SDL_SCANCODE_A));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return uint8_t{'0'};
    case SDL_SCANCODE_SEMICOLON: return vk::OemSemicolon;
    case SDL_SCANCODE_EQUALS: return vk::OemPlus;
    case SDL_SCANCODE_COMMA: return vk::OemComma;
    case SDL_SCANCODE_MINUS: return vk::OemMinus;
    case SDL_SCANCODE_PERIOD: return vk::OemPeriod;
    case SDL_SCANCODE_SLASH: return vk::OemSlash;
    case SDL_SCANCODE_GRAVE: return vk::OemGrave;
    case SDL_SCANCODE_LEFTBRACKET: return vk::OemOpenBracket;
    case SDL_SCANCODE_BACKSLASH:
    // The non-US hash key gives the same code as backslash.
    case SDL_SCANCODE_NONUSHASH: return vk::OemBackslash;
    case SDL_SCANCODE_RIGHTBRACKET: return vk::OemCloseBracket;
    case SDL_SCANCODE_APOSTROPHE: return vk::OemQuote;
    case SDL_SCANCODE_NONUSBACKSLASH: return vk::Oem102;
    case SDL_SCANCODE_INTERNATIONAL1: return vk::AbntC1;
    default: return std::nullopt;
  }
}

}  // namespace

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and right keys, so either side sets the
// bit.
uint8_t ModifierBits(uint16_t mods) {
  uint8_t bits = 0;
  if ((mods & KMOD_SHIFT) != 0) bits |= kModShift;
  if ((mods & KMOD_CTRL) != 0) bits |= kModCtrl;
  if ((mods & KMOD_ALT) != 0) bits |= kModAlt;
  return bits;
}

uint8_t VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode, uint16_t mods) {
  // The keypad is checked by scancode first, because its keys can share keycodes with keys
  // elsewhere; KP_8 with Num Lock off becomes Up.
  if (const std::optional<uint8_t> keypad = KeypadKey(scancode, mods)) return *keypad;
  if (const std::optional<uint8_t> named = NamedKey(key, mods)) return *named;
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>('A' + (key - SDLK_a));
  if (const std::optional<uint8_t> positional = PositionalKey(scancode)) return *positional;
  // 0 means the key has no code; TranslateKeyEvent then sends nothing for it.
  return 0;
}

std::vector<TranslatedMessage> TranslateKeyEvent(const SDL_KeyboardEvent& event) {
  const uint16_t mods = event.keysym.mod;
  const uint8_t virtualKey = VirtualKeyOf(event.keysym.sym, event.keysym.scancode, mods);
  // A key with no code produces no messages at all, not even a key-up.
  if (virtualKey == 0) return {};
  const uint8_t bits = SwitchAliasModifiers(virtualKey, ModifierBits(mods));
  // The third field is true on a press and false on a release; the last marks an auto-repeated
  // key-down.
  const KeyEvent key{virtualKey, bits, event.state == SDL_PRESSED, event.repeat != 0};
  // The characters of the other keys come as text (TranslateTextInput).
  return KeyMessages(key, ControlCharacter(virtualKey, bits), KeyParam(key));
}

std::vector<TranslatedMessage> TranslateTextInput(const char* utf8, uint16_t mods) {
  std::vector<TranslatedMessage> out;
  if (utf8 == nullptr) return out;
  // Right Alt or the mode key means AltGr is held.
  const bool altGr = (mods & (KMOD_RALT | KMOD_MODE)) != 0;
  // Text typed under Ctrl or Alt alone is dropped; with AltGr held it is kept whatever Ctrl or Alt
  // also report.
  if ((mods & (KMOD_CTRL | KMOD_ALT)) != 0 && !altGr) return out;
  const uint8_t bits = ModifierBits(mods);
  for (const char32_t c : DecodeUtf8(utf8)) {
    // Control characters come from their keys, not as text.
    if (c < 0x20 || c == 0x7F) continue;
    // A character with no Windows-1252 byte is dropped while the rest of the text still comes
    // through, one Char message for each character.
    if (const std::optional<uint8_t> byte = UnicodeToWindows1252(c)) {
      out.push_back({Message{msg::Char, *byte, 1}, bits});
    }
  }
  return out;
}

}  // namespace pinorama::platform
