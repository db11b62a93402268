/*
 * Checks the SDL key and text-input translation case by case: each case builds a synthetic SDL
 * keyboard event or a UTF-8 text-input string and passes it to TranslateKeyEvent or
 * TranslateTextInput. Simplify reduces each resulting message to its number, wParam and modifier
 * bits before the whole sequence is compared. Key and Event let a case be written as a keycode, a
 * scancode and an SDL modifier mask, with a pressed, non-repeating key-down as the default. The
 * lParam key flags, which Simplify drops, are checked separately by
 * KeyMessagesCarryWindowsKeyFlags.
 */
#include "platform/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_queue_platform.h"

namespace pinorama::platform {
namespace {

// sym is the layout's keycode and scancode the physical position. The AZERTY cases give them
// different values to pin down which of the two each kind of key follows. Most cases set only
// these two fields, so the defaults give a plain press.
struct Key {
  SDL_Keycode sym;
  SDL_Scancode scancode;
  uint16_t mod = KMOD_NONE;
  bool down = true;
  bool repeat = false;
};

// The event is zero-initialised and then filled from the Key, so every field not set here, such as
// the window id and timestamp, is 0. type and state both follow down, so a release is consistent
// in both fields.
SDL_KeyboardEvent Event(const Key& key) {
  SDL_KeyboardEvent event{};
  event.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
  event.state = key.down ? SDL_PRESSED : SDL_RELEASED;
  event.repeat = key.repeat ? 1 : 0;
  event.keysym.sym = key.sym;
  event.keysym.scancode = key.scancode;
  event.keysym.mod = key.mod;
  return event;
}

// Message number, wParam and modifier bits; lParam is not looked at by the
// console.
struct Expected {
  uint32_t message;
  uint32_t wParam;
  uint8_t modifiers;
};

// Keeps the order of the messages, so an extra or missing Char message fails a case even when the
// key-down itself matches.
std::vector<Expected> Simplify(const std::vector<TranslatedMessage>& messages) {
  std::vector<Expected> out;
  for (const TranslatedMessage& m : messages) {
    out.push_back({m.message.message, m.message.wParam, m.modifiers});
  }
  return out;
}

// EXPECT_EQ on vectors of Expected needs this; all three fields must match.
bool operator==(const Expected& a, const Expected& b) {
  return a.message == b.message && a.wParam == b.wParam && a.modifiers == b.modifiers;
}

// gtest uses this to print mismatches. modifiers is widened to int so it prints as a number rather
// than as a raw byte.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << "{" << e.message << ", " << e.wParam << ", mods " << int{e.modifiers} << "}";
}

// name becomes the generated test's name through the lambda passed to INSTANTIATE_TEST_SUITE_P, so
// each name must be unique and made of letters and digits.
struct KeyCase {
  std::string name;
  Key key;
  std::vector<Expected> expected;
};

// Prints only the name, so a failing parameter is identified briefly instead of being dumped field
// by field.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyEventTest : public testing::TestWithParam<KeyCase> {};

// The whole translated sequence must equal the expected list, order included; an empty list means
// the event must give no message at all.
TEST_P(KeyEventTest, GivesTheMessagesWindowsSends) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(Simplify(TranslateKeyEvent(Event(c.key))), c.expected);
}

// These are the SDL masks given as input. AltLeft and ShiftKey pass the right-hand masks directly,
// and AltLeft shows that right Alt is reported as A too.
constexpr uint16_t kCtrl = KMOD_LCTRL;
constexpr uint16_t kAlt = KMOD_LALT;
constexpr uint16_t kShift = KMOD_LSHIFT;
// These are the translated modifier bits expected in the output, e.g. Ctrl+Shift+Z expects C | S
// on both of its messages.
constexpr uint8_t C = kModCtrl;
constexpr uint8_t A = kModAlt;
constexpr uint8_t S = kModShift;

// For example, AzertyLetterFollowsLayout gives sym a with scancode Q and expects 'A', while
// AzertyDigitRowFollowsPosition gives sym ampersand on scancode 1 and expects '1'. The
// Braille-switch cases send Ctrl+Shift but expect C | A in the output. AltReleasedWithCtrl expects
// a plain KeyUp, whereas AltReleased without Ctrl gives SysKeyUp. The final lambda names each
// generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEventTest,
    testing::Values(
        // Typed characters come as text input; the key-down carries the
        // layout's letter.
        KeyCase{"Letter", {SDLK_a, SDL_SCANCODE_A}, {{msg::KeyDown, 'A', 0}}},
        KeyCase{"ShiftedLetter", {SDLK_a, SDL_SCANCODE_A, kShift}, {{msg::KeyDown, 'A', S}}},
        KeyCase{"AzertyLetterFollowsLayout", {SDLK_a, SDL_SCANCODE_Q}, {{msg::KeyDown, 'A', 0}}},
        KeyCase{"AzertyDigitRowFollowsPosition",
                {SDLK_AMPERSAND, SDL_SCANCODE_1},
                {{msg::KeyDown, '1', 0}}},
        KeyCase{"CedillaKeyOfAbnt2", {0xE7, SDL_SCANCODE_SEMICOLON}, {{msg::KeyDown, 186, 0}}},
        KeyCase{"Enter", {SDLK_RETURN, SDL_SCANCODE_RETURN}, {{msg::KeyDown, 13, 0}, {msg::Char, 13, 0}}},
        KeyCase{"KeypadEnter",
                {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
                {{msg::KeyDown, 13, 0}, {msg::Char, 13, 0}}},
        KeyCase{"CtrlEnter",
                {SDLK_RETURN, SDL_SCANCODE_RETURN, kCtrl},
                {{msg::KeyDown, 13, C}, {msg::Char, 13, C}}},
        KeyCase{"Backspace",
                {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
                {{msg::KeyDown, 8, 0}, {msg::Char, 8, 0}}},
        KeyCase{"CtrlBackspace",
                {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, kCtrl},
                {{msg::KeyDown, 8, C}, {msg::Char, 8, C}}},
        KeyCase{"Escape", {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}, {{msg::KeyDown, 27, 0}, {msg::Char, 27, 0}}},
        KeyCase{"Tab", {SDLK_TAB, SDL_SCANCODE_TAB}, {{msg::KeyDown, 9, 0}, {msg::Char, 9, 0}}},
        KeyCase{"CtrlLetterTypesControlCode",
                {SDLK_c, SDL_SCANCODE_C, kCtrl},
                {{msg::KeyDown, 'C', C}, {msg::Char, 3, C}}},
        KeyCase{"CtrlShiftZ",
                {SDLK_z, SDL_SCANCODE_Z, kCtrl | kShift},
                {{msg::KeyDown, 'Z', C | S}, {msg::Char, 26, C | S}}},
        KeyCase{"CtrlSpace",
                {SDLK_SPACE, SDL_SCANCODE_SPACE, kCtrl},
                {{msg::KeyDown, 32, C}, {msg::Char, 32, C}}},
        KeyCase{"CtrlDigitTypesNothing", {SDLK_1, SDL_SCANCODE_1, kCtrl}, {{msg::KeyDown, '1', C}}},
        // Alt without Ctrl is a system key and types nothing.
        KeyCase{"AltLetter", {SDLK_a, SDL_SCANCODE_A, kAlt}, {{msg::SysKeyDown, 'A', A}}},
        KeyCase{"AltEnter", {SDLK_RETURN, SDL_SCANCODE_RETURN, kAlt}, {{msg::SysKeyDown, 13, A}}},
        KeyCase{"AltF4", {SDLK_F4, SDL_SCANCODE_F4, kAlt}, {{msg::SysKeyDown, 115, A}}},
        KeyCase{"AltLeft", {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RALT}, {{msg::SysKeyDown, 37, A}}},
        KeyCase{"AltPressed", {SDLK_LALT, SDL_SCANCODE_LALT, kAlt}, {{msg::SysKeyDown, 18, A}}},
        KeyCase{"CtrlAltLetterIsAPlainKey",
                {SDLK_a, SDL_SCANCODE_A, kCtrl | kAlt},
                {{msg::KeyDown, 'A', C | A}}},
        KeyCase{"CtrlAltF11", {SDLK_F11, SDL_SCANCODE_F11, kCtrl | kAlt}, {{msg::KeyDown, 122, C | A}}},
        // The Braille switches where X keeps Ctrl+Alt+F11/F12 for itself.
        KeyCase{"CtrlShiftF11IsTheBrailleSwitch",
                {SDLK_F11, SDL_SCANCODE_F11, kCtrl | KMOD_LSHIFT},
                {{msg::KeyDown, 122, C | A}}},
        KeyCase{"CtrlShiftF12IsTheBrailleSwitch",
                {SDLK_F12, SDL_SCANCODE_F12, kCtrl | KMOD_LSHIFT},
                {{msg::KeyDown, 123, C | A}}},
        KeyCase{"F10IsASystemKey", {SDLK_F10, SDL_SCANCODE_F10}, {{msg::SysKeyDown, 121, 0}}},
        KeyCase{"F1", {SDLK_F1, SDL_SCANCODE_F1}, {{msg::KeyDown, 112, 0}}},
        KeyCase{"F12", {SDLK_F12, SDL_SCANCODE_F12}, {{msg::KeyDown, 123, 0}}},
        KeyCase{"Pause", {SDLK_PAUSE, SDL_SCANCODE_PAUSE}, {{msg::KeyDown, 19, 0}}},
        KeyCase{"CtrlPauseIsCancel", {SDLK_PAUSE, SDL_SCANCODE_PAUSE, kCtrl}, {{msg::KeyDown, 3, C}}},
        KeyCase{"Arrows", {SDLK_DOWN, SDL_SCANCODE_DOWN}, {{msg::KeyDown, 40, 0}}},
        KeyCase{"PageUp", {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP}, {{msg::KeyDown, 33, 0}}},
        KeyCase{"Insert", {SDLK_INSERT, SDL_SCANCODE_INSERT, kShift}, {{msg::KeyDown, 45, S}}},
        KeyCase{"ShiftKey", {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT}, {{msg::KeyDown, 16, S}}},
        KeyCase{"CtrlKey", {SDLK_LCTRL, SDL_SCANCODE_LCTRL, kCtrl}, {{msg::KeyDown, 17, C}}},
        KeyCase{"CapsLock", {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK}, {{msg::KeyDown, 20, 0}}},
        // The keypad types digits with Num Lock and moves without it.
        KeyCase{"KeypadDigitWithNumLock",
                {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM},
                {{msg::KeyDown, 104, 0}}},
        KeyCase{"KeypadArrowWithoutNumLock", {SDLK_KP_8, SDL_SCANCODE_KP_8}, {{msg::KeyDown, 38, 0}}},
        KeyCase{"KeypadPeriodWithoutNumLock",
                {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
                {{msg::KeyDown, 46, 0}}},
        KeyCase{"KeypadPlus", {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM}, {{msg::KeyDown, 107, 0}}},
        KeyCase{"RepeatIsAnotherKeyDown",
                {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, true, true},
                {{msg::KeyDown, 8, 0}, {msg::Char, 8, 0}}},
        KeyCase{"UnknownKeyGivesNothing", {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN}, {}},
        // Every key comes up, the chord keys of the Braille keyboard
        // included.
        KeyCase{"LetterUp", {SDLK_f, SDL_SCANCODE_F, KMOD_NONE, false}, {{msg::KeyUp, 'F', 0}}},
        KeyCase{"SpaceUp", {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, false}, {{msg::KeyUp, 32, 0}}},
        KeyCase{"EnterUpTypesNothing",
                {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, false},
                {{msg::KeyUp, 13, 0}}},
        KeyCase{"UpWithAltHeld", {SDLK_l, SDL_SCANCODE_L, kAlt, false}, {{msg::SysKeyUp, 'L', A}}},
        // SDL has already cleared Alt when Alt itself comes up.
        KeyCase{"AltReleased", {SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, false}, {{msg::SysKeyUp, 18, 0}}},
        KeyCase{"AltReleasedWithCtrl",
                {SDLK_LALT, SDL_SCANCODE_LALT, kCtrl, false},
                {{msg::KeyUp, 18, C}}},
        KeyCase{"F10Up", {SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, false}, {{msg::SysKeyUp, 121, 0}}}),
    [](const testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

// Checks the flags that Simplify drops. A first press carries 1 in the low bits. A repeat adds the
// bit named previous (bit 30), and a release adds previous and transition (bit 31). A press with
// Alt held adds context (bit 29). So the release of A must carry 1 | 1<<30 | 1<<31.
TEST(KeyEventTest, KeyMessagesCarryWindowsKeyFlags) {
  const auto down = TranslateKeyEvent(Event({SDLK_a, SDL_SCANCODE_A}));
  const auto repeat = TranslateKeyEvent(Event({SDLK_a, SDL_SCANCODE_A, KMOD_NONE, true, true}));
  const auto up = TranslateKeyEvent(Event({SDLK_a, SDL_SCANCODE_A, KMOD_NONE, false}));
  const auto altDown = TranslateKeyEvent(Event({SDLK_a, SDL_SCANCODE_A, kAlt}));
  const intptr_t previous = intptr_t{1} << 30;
  const intptr_t transition = intptr_t{1} << 31;
  const intptr_t context = intptr_t{1} << 29;
  EXPECT_EQ(down[0].message.lParam, 1);
  EXPECT_EQ(repeat[0].message.lParam, 1 | previous);
  EXPECT_EQ(up[0].message.lParam, 1 | previous | transition);
  EXPECT_EQ(altDown[0].message.lParam, 1 | context);
}

// utf8 is one text-input string and may hold several characters. mod is the SDL modifier state at
// that moment, which decides whether anything is typed at all.
struct TextCase {
  std::string name;
  std::string utf8;
  uint16_t mod;
  std::vector<Expected> expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextInputTest : public testing::TestWithParam<TextCase> {};

// One Char is expected per character that has a Windows-1252 form, in string order.
TEST_P(TextInputTest, GivesWindows1252Characters) {
  const TextCase& c = GetParam();
  EXPECT_EQ(Simplify(TranslateTextInput(c.utf8.c_str(), c.mod)), c.expected);
}

// With Ctrl or Alt alone nothing is typed, while right Alt, alone or with left Ctrl, still types
// and reports A (plus C with Ctrl). A character with no Windows-1252 form is skipped while the
// characters around it still come through. A truncated sequence and control characters give no
// message.
INSTANTIATE_TEST_SUITE_P(
    Text, TextInputTest,
    testing::Values(
        TextCase{"Ascii", "a", KMOD_NONE, {{msg::Char, 'a', 0}}},
        TextCase{"Capital", "A", kShift, {{msg::Char, 'A', S}}},
        TextCase{"PortugueseLetters",
                 "\xC3\xA9\xC3\xA7\xC3\xA3\xC3\xB5\xC3\x89",
                 KMOD_NONE,
                 {{msg::Char, 233, 0}, {msg::Char, 231, 0}, {msg::Char, 227, 0}, {msg::Char, 245, 0},
                  {msg::Char, 201, 0}}},
        TextCase{"EuroSign", "\xE2\x82\xAC", KMOD_NONE, {{msg::Char, 0x80, 0}}},
        TextCase{"NoWindows1252ByteIsDropped",
                 "a\xE6\x97\xA5" "b",
                 KMOD_NONE,
                 {{msg::Char, 'a', 0}, {msg::Char, 'b', 0}}},
        TextCase{"MalformedIsDropped", "\xC3", KMOD_NONE, {}},
        TextCase{"ControlCharacterIsDropped", "\x01\x7F", KMOD_NONE, {}},
        TextCase{"WithAltNothing", "a", kAlt, {}},
        TextCase{"WithCtrlNothing", "1", kCtrl, {}},
        TextCase{"AltGrTypes", "\xE2\x82\xAC", KMOD_RALT, {{msg::Char, 0x80, A}}},
        TextCase{"AltGrWithCtrlTypes", "/", KMOD_RALT | KMOD_LCTRL, {{msg::Char, '/', A | C}}}),
    [](const testing::TestParamInfo<TextCase>& param) { return param.param.name; });

}  // namespace
}  // namespace pinorama::platform
