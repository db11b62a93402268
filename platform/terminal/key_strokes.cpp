/*
 * Turns what a terminal sends into key strokes, and key strokes into window messages. DecodeInput
 * sends each input through CharacterStroke or the caller's key-code lookup, and turns an ESC that
 * comes first into Alt on the next stroke. KeyStrokeMessages then turns each stroke into key-down,
 * character and key-up messages through KeyMessages. ModifiedSequence and the terminfo name table
 * both use the xterm modifier parameter, which the two helpers convert each way.
 */
#include "platform/terminal/key_strokes.h"

#include <charconv>

#include "platform/message_queue_platform.h"
#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

// xterm numbers modifier sets as 1 + Shift(1) + Alt(2) + Ctrl(4).
int XtermModifierParameter(uint8_t modifiers) {
  // For example, Ctrl+Shift gives 1 + 1 + 4 = 6, and no modifiers gives 1.
  return 1 + ((modifiers & kModShift) != 0 ? 1 : 0) + ((modifiers & kModAlt) != 0 ? 2 : 0) +
         ((modifiers & kModCtrl) != 0 ? 4 : 0);
}

uint8_t ModifiersOfParameter(int parameter) {
  // The inverse of XtermModifierParameter: parameter 5 gives bits 4, which is Ctrl alone. It is
  // called here only with 3 through 8.
  const int bits = parameter - 1;
  uint8_t modifiers = 0;
  if ((bits & 1) != 0) modifiers |= kModShift;
  if ((bits & 2) != 0) modifiers |= kModAlt;
  if ((bits & 4) != 0) modifiers |= kModCtrl;
  return modifiers;
}

std::vector<NamedKey> BuildKeyNames() {
  struct Base {
    const char* plain;
    const char* extended;  // the extended name that takes suffixes 2..8
    uint8_t virtualKey;
  };
  static constexpr Base kBases[] = {
      {"kcub1", "kLFT", vk::Left},  {"kcuf1", "kRIT", vk::Right}, {"kcuu1", "kUP", vk::Up},
      {"kcud1", "kDN", vk::Down},   {"khome", "kHOM", vk::Home},  {"kend", "kEND", vk::End},
      {"kpp", "kPRV", vk::Prior},   {"knp", "kNXT", vk::Next},    {"kich1", "kIC", vk::Insert},
      {"kdch1", "kDC", vk::Delete},
  };
  std::vector<NamedKey> names;
  for (const Base& b : kBases) {
    names.push_back({b.plain, b.virtualKey, 0});
    // The Shift form's name has no suffix ("kLFT"); the others carry the
    // xterm parameter ("kLFT5" is Ctrl).
    names.push_back({b.extended, b.virtualKey, kModShift});
    // The parameter starts at 3 because 2 (Shift) is the name without a suffix. kLFT3 is Alt and
    // kLFT8 is Ctrl+Alt+Shift.
    for (int p = 3; p <= 8; ++p) {
      names.push_back({std::string(b.extended) + std::to_string(p), b.virtualKey,
                       ModifiersOfParameter(p)});
    }
  }
  // The old names of two Shift forms.
  names.push_back({"kri", vk::Up, kModShift});
  names.push_back({"kind", vk::Down, kModShift});
  static constexpr uint8_t kFunctionKeySets[] = {
      0, kModShift, kModCtrl, kModCtrl | kModShift, kModAlt, kModAlt | kModShift};
  for (int set = 0; set < 6; ++set) {
    for (int f = 1; f <= 12; ++f) {
      // Each set takes twelve numbers: set 1, f 1 gives kf13 as Shift+F1. In the Alt+Shift set, f
      // 3 gives 63, and f 4 would give 64, so that set holds only F1 to F3.
      const int number = set * 12 + f;
      if (number > 63) break;  // terminfo has no kf64
      names.push_back({"kf" + std::to_string(number), static_cast<uint8_t>(vk::F1 + f - 1),
                       kFunctionKeySets[set]});
    }
  }
  names.push_back({"kbs", vk::Back, 0});
  names.push_back({"kent", vk::Return, 0});
  names.push_back({"kcbt", vk::Tab, kModShift});
  return names;
}

}  // namespace

std::vector<KeyMessage> KeyStrokeMessages(const KeyStroke& stroke) {
  const uint8_t key = stroke.virtualKey;
  const bool down = stroke.phase != KeyPhase::Release;
  // A character with no key of its own makes only a Char message, and only while the key is down.
  if (key == 0) {
    if (!stroke.character || !down) return {};
    return {{Message{msg::Char, *stroke.character, kKeyRepeatCountOne}, stroke.modifiers}};
  }
  const uint8_t bits = SwitchAliasModifiers(key, stroke.modifiers);
  std::vector<KeyMessage> out;
  if (down) {
    const KeyEvent event{key, bits, true, stroke.phase == KeyPhase::Repeat};
    const bool alt = (bits & kModAlt) != 0;
    // With Alt held the character is left out, so Alt+x sends a key-down and no Char message.
    out = KeyMessages(event, alt ? std::nullopt : stroke.character, KeyParam(event));
  }
  // A tap adds its key-up after the key-down. A press or a repeat adds only the key-down, and a
  // release only the key-up.
  if (stroke.phase == KeyPhase::Tap || stroke.phase == KeyPhase::Release) {
    const KeyEvent up{key, bits, false, false};
    for (const KeyMessage& m : KeyMessages(up, std::nullopt, KeyParam(up))) out.push_back(m);
  }
  return out;
}

std::optional<KeyStroke> CharacterStroke(char32_t c) {
  auto key = [](uint8_t virtualKey, uint8_t modifiers, std::optional<uint8_t> character) {
    return std::optional<KeyStroke>{KeyStroke{virtualKey, modifiers, character}};
  };
  switch (c) {
    case 0: return key(vk::Space, kModCtrl, uint8_t{32});
    case 9: return key(vk::Tab, 0, uint8_t{9});
    case 10: return key(vk::Return, kModCtrl, uint8_t{13});  // Ctrl+Enter, Ctrl+J
    case 13: return key(vk::Return, 0, uint8_t{13});
    case 27: return key(vk::Escape, 0, uint8_t{27});
    // DEL is read as Backspace, which types 8.
    case 127: return key(vk::Back, 0, uint8_t{8});
    case 32: return key(vk::Space, 0, uint8_t{32});
    default: break;
  }
  if (c >= 1 && c <= 26) {
    // For example, 3 gives the third letter key (C) with Ctrl, which types 3.
    return key(static_cast<uint8_t>(vk::LetterA + c - 1), kModCtrl, static_cast<uint8_t>(c));
  }
  if (c < 32) return std::nullopt;  // Ctrl+\ ] ^ _ type nothing
  const auto byte = static_cast<uint8_t>(c);
  if (c >= 'a' && c <= 'z') return key(static_cast<uint8_t>(c - 'a' + 'A'), 0, byte);
  // An uppercase letter means Shift was held.
  if (c >= 'A' && c <= 'Z') return key(byte, kModShift, byte);
  if (c >= '0' && c <= '9') return key(byte, 0, byte);
  if (c < 0xA0 && c >= 0x80) return std::nullopt;  // C1 controls
  const std::optional<uint8_t> typed = UnicodeToWindows1252(c);
  if (!typed) return std::nullopt;
  // Any other character outside Windows-1252 gives nothing. One inside it gives a stroke with
  // virtual key 0.
  return key(0, 0, *typed);
}

const std::vector<NamedKey>& TerminfoKeyNames() {
  // Built on the first call; later calls return the same vector.
  static const std::vector<NamedKey> names = BuildKeyNames();
  return names;
}

std::optional<std::string> ModifiedSequence(std::string_view plain, uint8_t modifiers) {
  // With no modifiers the plain sequence is returned unchanged, whatever its shape.
  if (modifiers == 0) return std::string(plain);
  const std::string parameter = std::to_string(XtermModifierParameter(modifiers));
  if (plain.size() < 3 || plain[0] != '\x1b') return std::nullopt;
  const char final = plain.back();
  // ESC O P, ESC [ A: the final letter gets "1;<parameter>" before it.
  if (plain.size() == 3 && (plain[1] == 'O' || plain[1] == '[') &&
      ((final >= 'A' && final <= 'Z'))) {
    return "\x1b[1;" + parameter + final;
  }
  // ESC [ <number> ~
  if (plain[1] == '[' && final == '~') {
    // The bytes between "ESC [" and "~": "\E[23~" gives "23". They must parse whole as a number,
    // so an empty one or one with other bytes gives nullopt.
    const std::string_view number = plain.substr(2, plain.size() - 3);
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    return "\x1b[" + std::string(number) + ";" + parameter + "~";
  }
  return std::nullopt;
}

std::vector<KeyStroke> DecodeInput(
    const std::vector<TerminalInput>& input,
    const std::function<std::optional<KeyStroke>(int keyCode)>& keyCodeStroke) {
  std::vector<KeyStroke> strokes;
  // An ESC is held back until the next input shows whether it stands for Alt.
  bool escape = false;
  auto flushEscape = [&] {
    // An ESC followed by another ESC, by an input that makes no stroke, or by the end of the read
    // becomes a plain Escape stroke. CharacterStroke(27) always has a value.
    if (escape) strokes.push_back(*CharacterStroke(27));
    escape = false;
  };
  for (const TerminalInput& in : input) {
    if (!in.isKeyCode && in.value == 27) {
      flushEscape();
      escape = true;
      continue;
    }
    std::optional<KeyStroke> stroke = in.isKeyCode
                                          ? keyCodeStroke(static_cast<int>(in.value))
                                          : CharacterStroke(static_cast<char32_t>(in.value));
    if (!stroke) {
      flushEscape();
      continue;
    }
    if (escape) {
      // For example, ESC then 'x' becomes the X key with Alt, typing 'x'.
      stroke->modifiers |= kModAlt;
      escape = false;
    }
    strokes.push_back(*stroke);
  }
  flushEscape();
  return strokes;
}

}  // namespace pinorama::platform
