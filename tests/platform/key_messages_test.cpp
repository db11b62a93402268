#include "platform/key_messages.h"

#include <gtest/gtest.h>

#include <optional>

namespace pinorama::platform {
namespace {

// The rule every backend shares, on its own (the SDL and scripted keyboards
// are tested through it as well).
TEST(KeyMessagesTest, SystemKeysAndTheCharactersNoLayoutChanges) {
  struct Case {
    KeyEvent event;
    bool system;
    std::optional<uint8_t> control;
  };
  constexpr uint8_t A = vk::LetterA;
  const Case cases[] = {
      {{A, 0}, false, std::nullopt},
      {{A, kModCtrl}, false, 1},
      {{'Z', kModCtrl | kModShift}, false, 26},
      {{A, kModAlt}, true, std::nullopt},
      {{A, kModCtrl | kModAlt}, false, std::nullopt},
      {{vk::F10, 0}, true, std::nullopt},
      {{vk::Return, kModCtrl}, false, 13},
      {{vk::Back, kModShift}, false, 8},
      {{vk::Escape, 0}, false, 27},
      {{vk::Escape, kModCtrl}, false, std::nullopt},
      {{vk::Tab, kModCtrl}, false, std::nullopt},
      {{vk::Space, 0}, false, std::nullopt},
      {{vk::Space, kModCtrl}, false, 32},
      // The Alt key's own release: the modifiers no longer show it.
      {{vk::Menu, 0, false}, true, std::nullopt},
      {{vk::Menu, kModCtrl, false}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const int key = c.event.virtualKey;
    EXPECT_EQ(IsSystemKey(c.event), c.system) << key;
    EXPECT_EQ(ControlCharacter(c.event.virtualKey, c.event.modifiers), c.control) << key;
  }
}

// Every binding of the Braille switches reaches the console as Ctrl+Alt:
// Ctrl+Alt+Shift passes where the desktop or the terminal keeps Ctrl+Alt
// and Ctrl+Shift for itself; other sets are left as they are.
TEST(KeyMessagesTest, BrailleSwitchBindings) {
  constexpr uint8_t kCtrlAlt = kModCtrl | kModAlt;
  struct Case {
    uint8_t key, modifiers, seen;
  };
  const Case cases[] = {
      {vk::F11, kCtrlAlt, kCtrlAlt},
      {vk::F12, kCtrlAlt, kCtrlAlt},
      {vk::F11, kModCtrl | kModShift, kCtrlAlt},
      {vk::F12, kModCtrl | kModShift, kCtrlAlt},
      {vk::F11, kCtrlAlt | kModShift, kCtrlAlt},
      {vk::F12, kCtrlAlt | kModShift, kCtrlAlt},
      {vk::F11, kModCtrl, kModCtrl},
      {vk::F12, kModAlt | kModShift, kModAlt | kModShift},
      {vk::F11, kModShift, kModShift},
      {vk::F10, kModCtrl | kModShift, kModCtrl | kModShift},
      {vk::F1, kCtrlAlt | kModShift, kCtrlAlt | kModShift},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SwitchAliasModifiers(c.key, c.modifiers), c.seen)
        << "key " << int{c.key} << " modifiers " << int{c.modifiers};
  }
}

TEST(KeyMessagesTest, DownThenCharacterOrUpWithTheirParameters) {
  const KeyEvent down{vk::Return, 0, true, false};
  const KeyEvent repeat{vk::Return, 0, true, true};
  const KeyEvent up{vk::Return, 0, false, false};
  const KeyEvent altUp{vk::Menu, 0, false, false};
  EXPECT_EQ(KeyParam(down), kKeyRepeatCountOne);
  EXPECT_EQ(KeyParam(repeat), kKeyRepeatCountOne | kKeyWasDown);
  EXPECT_EQ(KeyParam(up), kKeyRepeatCountOne | kKeyWasDown | kKeyReleased);
  EXPECT_EQ(KeyParam(altUp), kKeyRepeatCountOne | kKeyAltContext | kKeyWasDown | kKeyReleased);

  EXPECT_EQ(KeyMessages(down, 13, 7),
            (std::vector<TranslatedMessage>{{{msg::KeyDown, vk::Return, 7}, 0},
                                            {{msg::Char, 13, 7}, 0}}));
  EXPECT_EQ(KeyMessages(up, 13, 9),
            (std::vector<TranslatedMessage>{{{msg::KeyUp, vk::Return, 9}, 0}}));
  EXPECT_EQ(KeyMessages(altUp, std::nullopt, 0),
            (std::vector<TranslatedMessage>{{{msg::SysKeyUp, vk::Menu, 0}, 0}}));
}

}  // namespace
}  // namespace pinorama::platform
