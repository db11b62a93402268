#include "platform/sdl/key_translation.h"

#include <optional>

#include "platform/message_queue_platform.h"
#include "platform/sdl/windows1252.h"

namespace pinorama::platform {
namespace {

constexpr uint8_t kVkClear = 12;
constexpr uint8_t kVkPrintScreen = 44;
constexpr uint8_t kVkLeftWin = 91;
constexpr uint8_t kVkRightWin = 92;
constexpr uint8_t kVkApps = 93;
constexpr uint8_t kVkNumpad0 = 96;
constexpr uint8_t kVkMultiply = 106;
constexpr uint8_t kVkAdd = 107;
constexpr uint8_t kVkSubtract = 109;
constexpr uint8_t kVkDecimal = 110;
constexpr uint8_t kVkDivide = 111;
constexpr uint8_t kVkNumLock = 144;
constexpr uint8_t kVkScroll = 145;
constexpr uint8_t kVkAbntC1 = 193;
constexpr uint8_t kVkAbntC2 = 194;

// Previous-state and transition bits of a key message's lParam, and the
// context bit that says Alt was down.
constexpr intptr_t kRepeatCount1 = 1;
constexpr intptr_t kContextAlt = intptr_t{1} << 29;
constexpr intptr_t kPreviousDown = intptr_t{1} << 30;
constexpr intptr_t kTransitionUp = intptr_t{1} << 31;

bool NumLockOn(uint16_t mods) { return (mods & KMOD_NUM) != 0; }

// Keypad keys type digits with Num Lock on and move the cursor with it off.
std::optional<uint8_t> KeypadKey(SDL_Scancode scancode, uint16_t mods) {
  const bool num = NumLockOn(mods);
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return num ? uint8_t{kVkNumpad0 + 0} : vk::Insert;
    case SDL_SCANCODE_KP_1: return num ? uint8_t{kVkNumpad0 + 1} : vk::End;
    case SDL_SCANCODE_KP_2: return num ? uint8_t{kVkNumpad0 + 2} : vk::Down;
    case SDL_SCANCODE_KP_3: return num ? uint8_t{kVkNumpad0 + 3} : vk::Next;
    case SDL_SCANCODE_KP_4: return num ? uint8_t{kVkNumpad0 + 4} : vk::Left;
    case SDL_SCANCODE_KP_5: return num ? uint8_t{kVkNumpad0 + 5} : kVkClear;
    case SDL_SCANCODE_KP_6: return num ? uint8_t{kVkNumpad0 + 6} : vk::Right;
    case SDL_SCANCODE_KP_7: return num ? uint8_t{kVkNumpad0 + 7} : vk::Home;
    case SDL_SCANCODE_KP_8: return num ? uint8_t{kVkNumpad0 + 8} : vk::Up;
    case SDL_SCANCODE_KP_9: return num ? uint8_t{kVkNumpad0 + 9} : vk::Prior;
    case SDL_SCANCODE_KP_PERIOD: return num ? kVkDecimal : vk::Delete;
    case SDL_SCANCODE_KP_COMMA: return kVkAbntC2;
    case SDL_SCANCODE_KP_MULTIPLY: return kVkMultiply;
    case SDL_SCANCODE_KP_PLUS: return kVkAdd;
    case SDL_SCANCODE_KP_MINUS: return kVkSubtract;
    case SDL_SCANCODE_KP_DIVIDE: return kVkDivide;
    case SDL_SCANCODE_KP_ENTER: return vk::Return;
    default: return std::nullopt;
  }
}

std::optional<uint8_t> NamedKey(SDL_Keycode key, uint16_t mods) {
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint8_t>(vk::F1 + (key - SDLK_F1));
  if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<uint8_t>(vk::F12 + 1 + (key - SDLK_F13));
  switch (key) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN:
    case SDLK_RETURN2: return vk::Return;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_MODE: return vk::Menu;
    // Windows reports Ctrl+Pause (the Break key) and Ctrl+Scroll Lock as
    // VK_CANCEL.
    case SDLK_PAUSE: return ctrl ? vk::Cancel : vk::Pause;
    case SDLK_SCROLLLOCK: return ctrl ? vk::Cancel : kVkScroll;
    case SDLK_CANCEL: return vk::Cancel;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_NUMLOCKCLEAR: return kVkNumLock;
    case SDLK_PRINTSCREEN: return kVkPrintScreen;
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
    case SDLK_CLEAR: return kVkClear;
    case SDLK_LGUI: return kVkLeftWin;
    case SDLK_RGUI: return kVkRightWin;
    case SDLK_APPLICATION: return kVkApps;
    default: return std::nullopt;
  }
}

// Keys named by position: the digit row and the punctuation keys, which
// Windows numbers as the US keyboard has them.
std::optional<uint8_t> PositionalKey(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<uint8_t>('1' + (scancode - SDL_SCANCODE_1));
  }
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<uint8_t>('A' + (scancode - SDL_SCANCODE_A));
  }
  switch (scancode) {
    case SDL_SCANCODE_0: return uint8_t{'0'};
    case SDL_SCANCODE_SEMICOLON: return uint8_t{186};
    case SDL_SCANCODE_EQUALS: return uint8_t{187};
    case SDL_SCANCODE_COMMA: return uint8_t{188};
    case SDL_SCANCODE_MINUS: return uint8_t{189};
    case SDL_SCANCODE_PERIOD: return uint8_t{190};
    case SDL_SCANCODE_SLASH: return uint8_t{191};
    case SDL_SCANCODE_GRAVE: return uint8_t{192};
    case SDL_SCANCODE_LEFTBRACKET: return uint8_t{219};
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return uint8_t{220};
    case SDL_SCANCODE_RIGHTBRACKET: return uint8_t{221};
    case SDL_SCANCODE_APOSTROPHE: return uint8_t{222};
    case SDL_SCANCODE_NONUSBACKSLASH: return uint8_t{226};
    case SDL_SCANCODE_INTERNATIONAL1: return kVkAbntC1;
    default: return std::nullopt;
  }
}

// The character Windows types for a key whose character SDL does not send
// as text.
std::optional<uint8_t> KeyCharacter(uint8_t virtualKey, uint16_t mods) {
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  const bool alt = (mods & KMOD_ALT) != 0;
  if (alt) return std::nullopt;
  switch (virtualKey) {
    case vk::Return: return uint8_t{13};
    case vk::Back: return uint8_t{8};
    case vk::Escape: return ctrl ? std::nullopt : std::optional<uint8_t>{27};
    case vk::Tab: return ctrl ? std::nullopt : std::optional<uint8_t>{9};
    default: break;
  }
  if (!ctrl) return std::nullopt;
  if (virtualKey == vk::Space) return uint8_t{32};
  if (virtualKey >= vk::LetterA && virtualKey < vk::LetterA + 26) {
    return static_cast<uint8_t>(virtualKey - vk::LetterA + 1);
  }
  return std::nullopt;
}

}  // namespace

uint8_t ModifierBits(uint16_t mods) {
  uint8_t bits = 0;
  if ((mods & KMOD_SHIFT) != 0) bits |= kModShift;
  if ((mods & KMOD_CTRL) != 0) bits |= kModCtrl;
  if ((mods & KMOD_ALT) != 0) bits |= kModAlt;
  return bits;
}

uint8_t VirtualKeyOf(SDL_Keycode key, SDL_Scancode scancode, uint16_t mods) {
  if (const std::optional<uint8_t> keypad = KeypadKey(scancode, mods)) return *keypad;
  if (const std::optional<uint8_t> named = NamedKey(key, mods)) return *named;
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint8_t>('A' + (key - SDLK_a));
  if (const std::optional<uint8_t> positional = PositionalKey(scancode)) return *positional;
  return 0;
}

std::vector<TranslatedMessage> TranslateKeyEvent(const SDL_KeyboardEvent& event) {
  std::vector<TranslatedMessage> out;
  const uint16_t mods = event.keysym.mod;
  const uint8_t virtualKey = VirtualKeyOf(event.keysym.sym, event.keysym.scancode, mods);
  if (virtualKey == 0) return out;
  uint8_t bits = ModifierBits(mods);
  // X desktops keep Ctrl+Alt+F11 and Ctrl+Alt+F12 for switching terminals,
  // so the program never sees the Braille keyboard's switches there: they
  // are on Ctrl+Shift+F11 and Ctrl+Shift+F12 as well.
  if (bits == (kModCtrl | kModShift) && (virtualKey == vk::F11 || virtualKey == vk::F12)) {
    bits = kModCtrl | kModAlt;
  }
  const bool ctrl = (bits & kModCtrl) != 0;
  // SDL has already taken a released Alt out of the state; Windows still
  // reports its release as a system key.
  const bool alt = (bits & kModAlt) != 0 || (event.state == SDL_RELEASED && virtualKey == vk::Menu);
  const bool system = (alt && !ctrl) || virtualKey == vk::F10;
  const intptr_t context = alt ? kContextAlt : 0;
  if (event.state == SDL_PRESSED) {
    const intptr_t lParam = kRepeatCount1 | context | (event.repeat != 0 ? kPreviousDown : 0);
    out.push_back({Message{system ? msg::SysKeyDown : msg::KeyDown, virtualKey, lParam}, bits});
    if (const std::optional<uint8_t> typed = KeyCharacter(virtualKey, mods)) {
      out.push_back({Message{msg::Char, *typed, lParam}, bits});
    }
  } else {
    const intptr_t lParam = kRepeatCount1 | context | kPreviousDown | kTransitionUp;
    out.push_back({Message{system ? msg::SysKeyUp : msg::KeyUp, virtualKey, lParam}, bits});
  }
  return out;
}

std::vector<TranslatedMessage> TranslateTextInput(const char* utf8, uint16_t mods) {
  std::vector<TranslatedMessage> out;
  if (utf8 == nullptr) return out;
  const bool altGr = (mods & (KMOD_RALT | KMOD_MODE)) != 0;
  if ((mods & (KMOD_CTRL | KMOD_ALT)) != 0 && !altGr) return out;
  const uint8_t bits = ModifierBits(mods);
  for (const char32_t c : DecodeUtf8(utf8)) {
    // Control characters come from their keys, not as text.
    if (c < 0x20 || c == 0x7F) continue;
    if (const std::optional<uint8_t> byte = UnicodeToWindows1252(c)) {
      out.push_back({Message{msg::Char, *byte, 1}, bits});
    }
  }
  return out;
}

}  // namespace pinorama::platform
