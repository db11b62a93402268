/*
 * Turns one keyboard event from the page into Windows keyboard messages. PageVirtualKey tries, in
 * a fixed order, the Cancel, Pause and Scroll Lock cases, the function keys, the keypad, a
 * single-letter key, the Key* and Digit* codes and finally the named-code table, and the first
 * match wins. TranslatePageKey drops Ctrl and Alt under AltGr, picks the typed character of a
 * key-down and hands the key and character to KeyMessages.
 */
#include "platform/web/page_keys.h"

#include <optional>
#include <string>

#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

struct NamedCode {
  std::string_view code;
  uint8_t virtualKey;
};

// Keys named by their place; the digit row and the punctuation keys as the
// US keyboard has them, as Windows numbers them.
constexpr NamedCode kNamedCodes[] = {
    {"Backspace", vk::Back},       {"Tab", vk::Tab},
    {"Enter", vk::Return},         {"NumpadEnter", vk::Return},
    {"Escape", vk::Escape},        {"Space", vk::Space},
    {"ShiftLeft", vk::Shift},      {"ShiftRight", vk::Shift},
    {"ControlLeft", vk::Control},  {"ControlRight", vk::Control},
    {"AltLeft", vk::Menu},         {"AltRight", vk::Menu},
    {"CapsLock", vk::Capital},     {"NumLock", vk::NumLock},
    {"PrintScreen", vk::PrintScreen},
    {"PageUp", vk::Prior},         {"PageDown", vk::Next},
    {"End", vk::End},              {"Home", vk::Home},
    {"ArrowLeft", vk::Left},       {"ArrowUp", vk::Up},
    {"ArrowRight", vk::Right},     {"ArrowDown", vk::Down},
    {"Insert", vk::Insert},        {"Delete", vk::Delete},
    {"MetaLeft", vk::LeftWin},     {"OSLeft", vk::LeftWin},
    {"MetaRight", vk::RightWin},   {"OSRight", vk::RightWin},
    {"ContextMenu", vk::Apps},
    {"NumpadMultiply", vk::Multiply}, {"NumpadAdd", vk::Add},
    {"NumpadSubtract", vk::Subtract}, {"NumpadDivide", vk::Divide},
    {"NumpadComma", vk::AbntC2},
    {"Semicolon", vk::OemSemicolon}, {"Equal", vk::OemPlus},
    {"Comma", vk::OemComma},       {"Minus", vk::OemMinus},
    {"Period", vk::OemPeriod},     {"Slash", vk::OemSlash},
    {"Backquote", vk::OemGrave},   {"BracketLeft", vk::OemOpenBracket},
    {"Backslash", vk::OemBackslash}, {"IntlHash", vk::OemBackslash},
    {"BracketRight", vk::OemCloseBracket}, {"Quote", vk::OemQuote},
    {"IntlBackslash", vk::Oem102}, {"IntlRo", vk::AbntC1},
};

// Linear search of kNamedCodes. Several codes share one virtual key (both Shift keys, Enter and
// NumpadEnter), so the mapping is many to one.
std::optional<uint8_t> NamedCodeKey(std::string_view code) {
  for (const NamedCode& named : kNamedCodes) {
    if (named.code == code) return named.virtualKey;
  }
  return std::nullopt;
}

// "F1".."F24".
std::optional<uint8_t> FunctionKey(std::string_view code) {
  // Only 'F' followed by one or two digits gets past here. For example, "F12" gives number 12 and
  // so vk::F1 + 11, while "F0" and "F25" fail the range check.
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return std::nullopt;
  int number = 0;
  for (const char c : code.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 24) return std::nullopt;
  return static_cast<uint8_t>(vk::F1 + number - 1);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The keypad types digits with Num Lock on (its key is then the digit) and
// moves the cursor with it off.
std::optional<uint8_t> KeypadKey(std::string_view code, std::string_view key) {
  constexpr std::string_view kPrefix = "Numpad";
  if (code.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view rest = code.substr(kPrefix.size());
  // For a keypad digit, a `key` equal to that digit means Num Lock is on, and the Numpad digit key
  // is returned. Otherwise kMoves, indexed by the digit, gives the navigation key of that place.
  // For example, "Numpad8" with key "ArrowUp" gives vk::Up, and "Numpad5" gives vk::Clear.
  if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') {
    const int digit = rest[0] - '0';
    if (key.size() == 1 && key[0] == rest[0]) return static_cast<uint8_t>(vk::Numpad0 + digit);
    constexpr uint8_t kMoves[] = {vk::Insert, vk::End,   vk::Down,  vk::Next, vk::Left,
                                  vk::Clear,  vk::Right, vk::Home,  vk::Up,   vk::Prior};
    return kMoves[digit];
  }
  // The decimal key deletes when the layout reports "Delete" and is otherwise the decimal point.
  if (rest == "Decimal") return key == "Delete" ? vk::Delete : vk::Decimal;
  return std::nullopt;
}

// The one character `key` types, if it is one.
std::optional<char32_t> TypedCharacter(std::string_view key) {
  const std::vector<char32_t> characters = DecodeUtf8(key);
  // Named keys such as "Dead" or "ArrowLeft", and an empty key, decode to other than one character
  // and so type nothing.
  if (characters.size() != 1) return std::nullopt;
  return characters.front();
}

}  // namespace

uint8_t PageVirtualKey(std::string_view code, std::string_view key, uint8_t modifiers) {
  const bool ctrl = (modifiers & kModCtrl) != 0;
  // Windows reports Ctrl+Pause (the Break key) and Ctrl+Scroll Lock as
  // VK_CANCEL; some systems give the page the key "Cancel" for it.
  if (key == "Cancel") return vk::Cancel;
  // Ctrl alone decides whether Pause and Scroll Lock become VK_CANCEL.
  if (code == "Pause") return ctrl ? vk::Cancel : vk::Pause;
  if (code == "ScrollLock") return ctrl ? vk::Cancel : vk::Scroll;
  if (const std::optional<uint8_t> function = FunctionKey(code)) return *function;
  if (const std::optional<uint8_t> keypad = KeypadKey(code, key)) return *keypad;
  // A typed ASCII letter, upper-cased, is its own virtual-key code, so the layout wins: "KeyQ"
  // typing "a" gives 'A'. The place (KeyX) counts only when `key` is no letter.
  if (key.size() == 1 && IsAsciiLetter(key[0])) return static_cast<uint8_t>(AsciiUpper(key[0]));
  if (code.size() == 4 && code.substr(0, 3) == "Key" && IsAsciiLetter(code[3])) {
    return static_cast<uint8_t>(code[3]);
  }
  // Digits go by place: "Digit1" is '1' whatever the layout types there.
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return static_cast<uint8_t>(code[5]);
  }
  if (const std::optional<uint8_t> named = NamedCodeKey(code)) return *named;
  // 0 means no virtual key, and TranslatePageKey then returns no messages.
  return 0;
}

std::vector<TranslatedMessage> TranslatePageKey(const PageKeyEvent& event) {
  // With AltGr the layout types its third level: Ctrl and Alt are not the
  // player's.
  const uint8_t held = event.altGraph ? (event.modifiers & kModShift) : event.modifiers;
  const uint8_t virtualKey = PageVirtualKey(event.code, event.key, held);
  if (virtualKey == 0) return {};
  const uint8_t modifiers = SwitchAliasModifiers(virtualKey, held);
  const KeyEvent key{virtualKey, modifiers, event.down, event.repeat};
  std::optional<uint8_t> typed;
  if (event.down) {
    // Only key-downs type, and a control character for the key takes precedence over the text in
    // `key`.
    typed = ControlCharacter(virtualKey, modifiers);
    const bool ctrlOrAlt = (modifiers & (kModCtrl | kModAlt)) != 0;
    if (!typed && !ctrlOrAlt) {
      // Control characters come from their keys, never as text.
      if (const std::optional<char32_t> c = TypedCharacter(event.key); c && *c >= 0x20 && *c != 0x7F) {
        typed = UnicodeToWindows1252(*c);
      }
    }
  }
  return KeyMessages(key, typed, KeyParam(key));
}

}  // namespace pinorama::platform
