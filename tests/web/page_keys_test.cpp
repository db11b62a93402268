// The page's key events as the messages every front end sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/page_keys.h"

namespace pinorama::platform {
namespace {

// One row per page key event: the expected first message, and whether a msg::Char with a given
// character must follow it.
struct KeyCase {
  const char* name;
  PageKeyEvent event;
  uint32_t message;         // the first message's number, 0 for none at all
  // Compared with the first message's wParam.
  uint8_t virtualKey;
  int character;            // the msg::Char that follows, -1 for none
  // This can differ from the event's modifiers: the Ctrl+Shift+F11 row expects kCtrlAlt, and the
  // AltGr row expects 0.
  uint8_t modifiers;        // as the console sees them
};

// Serves both as input (Ctrl and Alt held, with or without the AltGr row's extra flag) and as the
// expected modifier set.
constexpr uint8_t kCtrlAlt = kModCtrl | kModAlt;

// Rules the rows pin down. A letter's virtual key follows the typed key value ("KeyQ" typing "a"
// gives 'A'), while a digit's follows the physical code ("Digit1" typing "!" gives '1'). Ctrl+C
// types 3. Alt+letter becomes SysKeyDown with no Char. Ctrl+Pause is vk::Cancel whatever its key
// name. The keypad depends on Num Lock. Keys with no virtual-key mapping produce no messages at
// all.
const KeyCase kCases[] = {
    {"letter", {"KeyA", "a"}, msg::KeyDown, 'A', 'a', 0},
    {"capital", {"KeyA", "A", kModShift}, msg::KeyDown, 'A', 'A', kModShift},
    {"a letter follows the layout", {"KeyQ", "a"}, msg::KeyDown, 'A', 'a', 0},
    {"accented letter as typed", {"Quote", "\xC3\xA9"}, msg::KeyDown, vk::OemQuote, 0xE9, 0},
    {"c cedilla", {"Semicolon", "\xC3\xA7"}, msg::KeyDown, vk::OemSemicolon, 0xE7, 0},
    {"dead key types nothing", {"BracketLeft", "Dead"}, msg::KeyDown, vk::OemOpenBracket, -1, 0},
    {"digit by place", {"Digit1", "!", kModShift}, msg::KeyDown, '1', '!', kModShift},
    {"arrow", {"ArrowLeft", "ArrowLeft"}, msg::KeyDown, vk::Left, -1, 0},
    {"function key", {"F1", "F1"}, msg::KeyDown, vk::F1, -1, 0},
    {"F12", {"F12", "F12"}, msg::KeyDown, vk::F12, -1, 0},
    {"Enter types CR", {"Enter", "Enter"}, msg::KeyDown, vk::Return, 13, 0},
    {"keypad Enter", {"NumpadEnter", "Enter"}, msg::KeyDown, vk::Return, 13, 0},
    {"Backspace", {"Backspace", "Backspace"}, msg::KeyDown, vk::Back, 8, 0},
    {"Escape", {"Escape", "Escape"}, msg::KeyDown, vk::Escape, 27, 0},
    {"space", {"Space", " "}, msg::KeyDown, vk::Space, ' ', 0},
    {"Ctrl+letter is its control code", {"KeyC", "c", kModCtrl}, msg::KeyDown, 'C', 3, kModCtrl},
    {"Alt+letter: a system key, no text", {"KeyF", "f", kModAlt}, msg::SysKeyDown, 'F', -1, kModAlt},
    {"Alt+F4", {"F4", "F4", kModAlt}, msg::SysKeyDown, vk::F4, -1, kModAlt},
    {"Ctrl+Break", {"Pause", "Pause", kModCtrl}, msg::KeyDown, vk::Cancel, -1, kModCtrl},
    {"Break named Cancel", {"Pause", "Cancel", kModCtrl}, msg::KeyDown, vk::Cancel, -1, kModCtrl},
    {"Pause alone", {"Pause", "Pause"}, msg::KeyDown, vk::Pause, -1, 0},
    {"Braille switch on Ctrl+Shift", {"F11", "F11", kModCtrl | kModShift}, msg::KeyDown, vk::F11, -1,
     kCtrlAlt},
    {"Braille switch on Ctrl+Alt", {"F12", "F12", kCtrlAlt}, msg::KeyDown, vk::F12, -1, kCtrlAlt},
    {"AltGr types the third level", {"KeyE", "\xE2\x82\xAC", kCtrlAlt, true}, msg::KeyDown, 'E', 0x80, 0},
    {"keypad digit with Num Lock", {"Numpad4", "4"}, msg::KeyDown, vk::Numpad0 + 4, '4', 0},
    {"keypad arrow without it", {"Numpad4", "ArrowLeft"}, msg::KeyDown, vk::Left, -1, 0},
    {"keypad 5 without it", {"Numpad5", "Clear"}, msg::KeyDown, vk::Clear, -1, 0},
    {"a letter Windows-1252 lacks", {"KeyL", "\xC5\x82"}, msg::KeyDown, 'L', -1, 0},
    {"modifier alone", {"ShiftLeft", "Shift", kModShift}, msg::KeyDown, vk::Shift, -1, kModShift},
    {"release", {"KeyA", "a", 0, false, false}, msg::KeyUp, 'A', -1, 0},
    {"Alt's own release", {"AltLeft", "Alt", 0, false, false}, msg::SysKeyUp, vk::Menu, -1, 0},
    {"no such key", {"", "Unidentified"}, 0, 0, -1, 0},
    {"a key of no virtual-key code", {"MediaPlayPause", "MediaPlayPause"}, 0, 0, -1, 0},
};

// For each case the test compares the first message's number, its wParam (the virtual key) and its
// modifiers. It then expects exactly one message when no character is given, or exactly two, the
// second being msg::Char with the character as wParam.
TEST(PageKeysTest, EachKeySendsWhatTheWindowsKeyboardSends) {
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<TranslatedMessage> messages = TranslatePageKey(c.event);
    if (c.message == 0) {
      EXPECT_TRUE(messages.empty());
      continue;
    }
    // An ASSERT failure here ends the whole test, so cases after the first one that produces no
    // messages go unchecked.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(c.message, messages[0].message.message);
    EXPECT_EQ(c.virtualKey, messages[0].message.wParam);
    EXPECT_EQ(c.modifiers, messages[0].modifiers);
    if (c.character < 0) {
      EXPECT_EQ(1u, messages.size());
    } else {
      // Guards the messages[1] access below; like the earlier ASSERT, it stops the loop at the
      // first failing case.
      ASSERT_EQ(2u, messages.size());
      EXPECT_EQ(msg::Char, messages[1].message.message);
      EXPECT_EQ(static_cast<uint32_t>(c.character), messages[1].message.wParam);
    }
  }
}

// Reads the bit flags in the first message's lParam. A repeat must set kKeyWasDown, and a release
// must set both kKeyReleased and kKeyWasDown.
TEST(PageKeysTest, RepeatsAndReleasesCarryTheirBits) {
  PageKeyEvent held{"KeyF", "f"};
  held.repeat = true;
  // Indexing [0] directly depends on an unmodified "KeyF" producing at least one message, as the
  // letter rows above show.
  EXPECT_NE(0, TranslatePageKey(held)[0].message.lParam & kKeyWasDown);
  PageKeyEvent released{"KeyF", "f"};
  released.down = false;
  const intptr_t lParam = TranslatePageKey(released)[0].message.lParam;
  EXPECT_NE(0, lParam & kKeyReleased);
  EXPECT_NE(0, lParam & kKeyWasDown);
}

}  // namespace
}  // namespace pinorama::platform
