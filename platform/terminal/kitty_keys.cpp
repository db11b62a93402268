#include "platform/terminal/kitty_keys.h"

#include <algorithm>
#include <utility>

#include "platform/key_messages.h"
#include "platform/message_queue_platform.h"
#include "platform/terminal/terminal_text.h"
#include "platform/windows1252.h"

namespace pinorama::platform::kitty {
namespace {

constexpr char kEsc = '\x1b';
// Longer sequences are no key: dropped rather than waited for.
constexpr size_t kLongestSequence = 64;
// Numbers beyond this are no key code, modifier set or character.
constexpr uint32_t kLargestNumber = 0x10FFFF;

// Parameter bytes, intermediate bytes and final bytes of a control sequence.
bool IsParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// One field of a sequence's parameters, split at ':'; an empty sub-field
// is nullopt.
using Field = std::vector<std::optional<uint32_t>>;

// "97;5:3;65" -> {{97}, {5, 3}, {65}}; nullopt when a number is too large
// or a byte is not a digit.
std::optional<std::vector<Field>> ParseParameters(std::string_view text) {
  std::vector<Field> fields(1, Field(1));
  for (const char c : text) {
    if (c == ';') {
      fields.emplace_back(1);
    } else if (c == ':') {
      fields.back().emplace_back();
    } else if (c >= '0' && c <= '9') {
      std::optional<uint32_t>& number = fields.back().back();
      const uint32_t value = number.value_or(0) * 10 + static_cast<uint32_t>(c - '0');
      if (value > kLargestNumber) return std::nullopt;
      number = value;
    } else {
      return std::nullopt;
    }
  }
  return fields;
}

std::optional<uint32_t> At(const std::vector<Field>& fields, size_t field, size_t sub) {
  if (field >= fields.size() || sub >= fields[field].size()) return std::nullopt;
  return fields[field][sub];
}

uint8_t ModifierBits(uint32_t bits) {
  uint8_t modifiers = 0;
  if ((bits & 1) != 0) modifiers |= kModShift;
  if ((bits & 2) != 0) modifiers |= kModAlt;
  if ((bits & 4) != 0) modifiers |= kModCtrl;
  return modifiers;  // Super, Hyper, Meta, Caps Lock and Num Lock: none in Windows' set
}

// The key of a functional key code of the protocol (the Private Use Area
// numbers and the few C0 ones); nullopt for codes that are characters.
std::optional<uint8_t> FunctionalKey(uint32_t code, uint8_t modifiers) {
  const bool ctrl = (modifiers & kModCtrl) != 0;
  switch (code) {
    case 9: return vk::Tab;
    case 13: return vk::Return;
    case 27: return vk::Escape;
    case 127: return vk::Back;
    case 57358: return vk::Capital;
    case 57359: return ctrl ? vk::Cancel : vk::Scroll;  // as Windows: Ctrl+Scroll Lock
    case 57360: return vk::NumLock;
    case 57361: return vk::PrintScreen;
    case 57362: return ctrl ? vk::Cancel : vk::Pause;   // Ctrl+Pause is Ctrl+Break
    case 57363: return vk::Apps;
    case 57409: return vk::Decimal;
    case 57410: return vk::Divide;
    case 57411: return vk::Multiply;
    case 57412: return vk::Subtract;
    case 57413: return vk::Add;
    case 57414: return vk::Return;  // keypad Enter
    case 57416: return vk::AbntC2;  // keypad separator
    case 57417: return vk::Left;
    case 57418: return vk::Right;
    case 57419: return vk::Up;
    case 57420: return vk::Down;
    case 57421: return vk::Prior;
    case 57422: return vk::Next;
    case 57423: return vk::Home;
    case 57424: return vk::End;
    case 57425: return vk::Insert;
    case 57426: return vk::Delete;
    case 57427: return vk::Clear;  // keypad 5 without Num Lock
    case 57441:
    case 57447: return vk::Shift;
    case 57442:
    case 57448: return vk::Control;
    case 57443:
    case 57449:
    case 57453: return vk::Menu;  // Alt, and AltGr
    case 57444: return vk::LeftWin;
    case 57450: return vk::RightWin;
    default: break;
  }
  if (code >= 57376 && code <= 57387) return static_cast<uint8_t>(vk::F13 + (code - 57376));
  if (code >= 57399 && code <= 57408) return static_cast<uint8_t>(vk::Numpad0 + (code - 57399));
  if (code >= 57344 && code <= 63743) return uint8_t{0};  // other keys of the area: no key here
  return std::nullopt;
}

// The keys of CSI <number> ~.
std::optional<uint8_t> TildeKey(uint32_t number) {
  switch (number) {
    case 2: return vk::Insert;
    case 3: return vk::Delete;
    case 5: return vk::Prior;
    case 6: return vk::Next;
    case 7: return vk::Home;
    case 8: return vk::End;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<uint8_t>(vk::F1 + (number - 11));
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<uint8_t>(vk::F1 + 5 + (number - 17));
    case 23: return vk::F11;
    case 24: return vk::F12;
    case 57427: return vk::Clear;
    default: return std::nullopt;
  }
}

// The keys of CSI 1 ; mods <letter> and SS3 <letter>.
std::optional<uint8_t> LetterKey(char final) {
  switch (final) {
    case 'A': return vk::Up;
    case 'B': return vk::Down;
    case 'C': return vk::Right;
    case 'D': return vk::Left;
    case 'E': return vk::Clear;
    case 'F': return vk::End;
    case 'H': return vk::Home;
    case 'P': return vk::F1;
    case 'Q': return vk::F1 + 1;
    case 'R': return vk::F1 + 2;
    case 'S': return vk::F4;
    default: return std::nullopt;
  }
}

// The Windows-1252 character a code point types: nothing for controls and
// for characters the set lacks.
std::optional<uint8_t> TypedCharacter(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return std::nullopt;
  return UnicodeToWindows1252(c);
}

// The virtual key of a key code that is a character: letters and digits
// have their own, other characters none (0).
uint8_t CharacterKey(uint32_t code) {
  if (code >= 'a' && code <= 'z') return static_cast<uint8_t>(code - 'a' + 'A');
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return static_cast<uint8_t>(code);
  if (code == ' ') return vk::Space;
  return 0;
}

std::optional<KeyPhase> PhaseOf(std::optional<uint32_t> event) {
  switch (event.value_or(1)) {
    case 1: return KeyPhase::Press;
    case 2: return KeyPhase::Repeat;
    case 3: return KeyPhase::Release;
    default: return std::nullopt;
  }
}

// The strokes of one control sequence: ESC [ <parameters> <final>.
std::vector<KeyStroke> SequenceStrokes(std::string_view parameters, char final) {
  // Private sequences (the terminal's answers) and unknown finals: no key.
  if (!parameters.empty() && !(parameters[0] >= '0' && parameters[0] <= ';')) return {};
  const std::optional<std::vector<Field>> fields = ParseParameters(parameters);
  if (!fields) return {};
  const uint32_t modifierParameter = At(*fields, 1, 0).value_or(1);
  if (modifierParameter < 1) return {};
  const uint8_t modifiers = ModifierBits(modifierParameter - 1);
  const std::optional<KeyPhase> phase = PhaseOf(At(*fields, 1, 1));
  if (!phase) return {};
  const std::optional<uint32_t> number = At(*fields, 0, 0);

  if (final == 'u') {
    if (!number) return {};
    // Functional keys with no key here (media keys...) may still type.
    const std::optional<uint8_t> functional = FunctionalKey(*number, modifiers);
    KeyStroke stroke{functional.value_or(CharacterKey(*number)), modifiers, {}, *phase};
    std::vector<KeyStroke> extra;
    const bool hasText = fields->size() > 2 && At(*fields, 2, 0).has_value();
    if (hasText) {
      // The text it types, code point by code point; the first goes with
      // the key, the rest as characters of their own.
      for (const std::optional<uint32_t>& c : (*fields)[2]) {
        if (!c) continue;
        const std::optional<uint8_t> typed = TypedCharacter(static_cast<char32_t>(*c));
        if (!typed) continue;
        if (!stroke.character) {
          stroke.character = typed;
        } else {
          extra.push_back(KeyStroke{0, modifiers, typed, *phase});
        }
      }
    } else if (*phase != KeyPhase::Release) {
      // No text said: what the key itself types (Enter, Ctrl+letter ...),
      // or its own character when nothing but Shift is held.
      stroke.character = ControlCharacter(stroke.virtualKey, modifiers);
      if (!stroke.character && !functional && (modifiers & (kModCtrl | kModAlt)) == 0) {
        char32_t c = *number;
        if ((modifiers & kModShift) != 0 && c >= 'a' && c <= 'z') c -= 'a' - 'A';
        stroke.character = TypedCharacter(c);
      }
    }
    if (stroke.virtualKey == 0 && !stroke.character) return {};
    std::vector<KeyStroke> strokes{stroke};
    strokes.insert(strokes.end(), extra.begin(), extra.end());
    return strokes;
  }

  std::optional<uint8_t> key;
  if (final == '~') {
    if (number) key = TildeKey(*number);
  } else if (final == 'Z') {
    // Shift+Tab as terminals of xterm's family send it.
    if (number.value_or(1) == 1) {
      return {KeyStroke{vk::Tab, static_cast<uint8_t>(modifiers | kModShift), uint8_t{9},
                        KeyPhase::Tap}};
    }
  } else if (number.value_or(1) == 1) {
    key = LetterKey(final);
  }
  if (!key) return {};
  return {KeyStroke{*key, modifiers, {}, *phase}};
}

// The character at the start of `text`: its length, and its stroke if it
// makes one.  Length 0 when it is cut at the end.
struct CharacterAt {
  size_t length = 0;
  std::optional<KeyStroke> stroke;
};

CharacterAt DecodeCharacter(std::string_view text) {
  const TextCharacter c = DecodeTextCharacter(text, TextEncoding::Utf8);
  if (c.length == 0) return {};
  return {c.length, CharacterStroke(c.codePoint)};
}

}  // namespace

std::string PushFlags(int flags) { return "\x1b[>" + std::to_string(flags) + "u"; }

std::string QueryAnswers::Take(std::string_view bytes) {
  pending_.append(bytes);
  std::string typed;
  size_t i = 0;
  while (i < pending_.size()) {
    if (pending_[i] != kEsc) {
      typed += pending_[i++];
      continue;
    }
    // ESC [ ? <digits and ;> <c or u>
    constexpr std::string_view kLead = "\x1b[?";
    const std::string_view rest = std::string_view(pending_).substr(i);
    const size_t common = std::min(rest.size(), kLead.size());
    if (rest.substr(0, common) != kLead.substr(0, common)) {
      typed += pending_[i++];
      continue;
    }
    if (common < kLead.size()) break;  // cut: wait
    size_t j = kLead.size();
    while (j < rest.size() && j < kLongestSequence &&
           ((rest[j] >= '0' && rest[j] <= '9') || rest[j] == ';')) {
      ++j;
    }
    if (j == rest.size()) break;  // cut: wait
    if (rest[j] == 'c') {
      flags_.push_back(std::exchange(current_, std::nullopt));
    } else if (rest[j] == 'u') {
      const std::optional<std::vector<Field>> fields =
          ParseParameters(rest.substr(kLead.size(), j - kLead.size()));
      if (fields && !current_) current_ = static_cast<int>(At(*fields, 0, 0).value_or(0));
    } else {
      typed += pending_[i++];  // no answer of ours
      continue;
    }
    i += j + 1;
  }
  pending_.erase(0, i);
  return typed;
}

std::optional<int> QueryAnswers::FlagsOf(size_t index) const {
  if (index < flags_.size()) return flags_[index];
  return index == flags_.size() ? current_ : std::nullopt;
}

std::string QueryAnswers::Rest() { return std::exchange(pending_, std::string()); }

std::vector<KeyStroke> KeyDecoder::FeedLegacy(std::string_view bytes) {
  std::vector<KeyStroke> strokes = Feed(bytes);
  for (KeyStroke& stroke : strokes) {
    if (stroke.phase == KeyPhase::Press) stroke.phase = KeyPhase::Tap;
  }
  return strokes;
}

std::vector<KeyStroke> KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  const std::string_view in(pending_);
  std::vector<KeyStroke> strokes;
  auto add = [&strokes](std::vector<KeyStroke> more) {
    strokes.insert(strokes.end(), more.begin(), more.end());
  };
  size_t i = 0;
  while (i < in.size()) {
    const size_t rest = in.size() - i;
    if (in[i] != kEsc) {
      const CharacterAt c = DecodeCharacter(in.substr(i));
      if (c.length == 0) break;  // cut: wait
      if (c.stroke) strokes.push_back(*c.stroke);
      i += c.length;
      continue;
    }
    if (rest == 1) break;  // cut: wait
    const char next = in[i + 1];
    if (next == '[') {
      size_t j = i + 2;
      while (j < in.size() && IsParameterByte(in[j])) ++j;
      const size_t parametersEnd = j;
      while (j < in.size() && IsIntermediateByte(in[j])) ++j;
      if (j == in.size()) {
        if (j - i > kLongestSequence) {
          i = j;  // no key is this long: dropped
          continue;
        }
        break;  // cut: wait
      }
      if (!IsFinalByte(in[j])) {
        i = j;  // broken off (by ESC, a control, text): dropped up to there
        continue;
      }
      if (parametersEnd == j) add(SequenceStrokes(in.substr(i + 2, j - i - 2), in[j]));
      i = j + 1;
      continue;
    }
    if (next == 'O') {
      if (rest == 2) break;  // cut: wait
      if (const std::optional<uint8_t> key = LetterKey(in[i + 2])) {
        strokes.push_back(KeyStroke{*key, 0, {}, KeyPhase::Tap});
        i += 3;
        continue;
      }
    }
    if (next == kEsc) {
      strokes.push_back(*CharacterStroke(27));
      ++i;
      continue;
    }
    // ESC and a character: the character with Alt, as terminals send it.
    const CharacterAt c = DecodeCharacter(in.substr(i + 1));
    if (c.length == 0) break;  // cut: wait
    if (c.stroke) {
      KeyStroke stroke = *c.stroke;
      stroke.modifiers |= kModAlt;
      strokes.push_back(stroke);
    }
    i += 1 + c.length;
  }
  pending_.erase(0, i);
  return strokes;
}

}  // namespace pinorama::platform::kitty
