/*
 * Checks that the scripted keyboard produces the messages Windows sends for each key. PressKey,
 * TypeText, KeyDown and KeyUp build KeyScript sequences, which join with + or Concat. Rows
 * flattens each ScriptedMessage into a Row tuple, and the test compares those rows with ones built
 * by M. So every scripted lParam must be 0 and every time stamp must equal the expected one.
 */
#include "platform/headless/keyboard_script.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace pinorama::platform {
namespace {

// message, wParam, lParam, modifiers, time: comparable and printable.
using Row = std::tuple<uint32_t, uint32_t, intptr_t, int, uint64_t>;

// Builds an expected row whose lParam is always 0. The time defaults to 0, and the PressKey cases
// rely on that default, so their messages must carry time 0.
Row M(uint32_t message, uint32_t wParam, uint8_t mods, uint64_t at = 0) {
  return Row{message, wParam, 0, mods, at};
}

// Keeps the script's order, so a comparison checks both the messages and their sequence.
std::vector<Row> Rows(const KeyScript& script) {
  std::vector<Row> rows;
  for (const ScriptedMessage& m : script) {
    rows.emplace_back(m.message.message, m.message.wParam, m.message.lParam, m.modifiers, m.atMs);
  }
  return rows;
}

TEST(KeyboardScript, PressKeyProducesWhatWindowsSends) {
  constexpr uint8_t A = vk::LetterA;
  constexpr uint8_t CtrlAlt = kModCtrl | kModAlt;
  struct Case {
    uint8_t vk;
    uint8_t mods;
    std::vector<Row> expected;
  };
  // A Char comes between the down and the up for a plain character key, or for Ctrl with a letter,
  // Return, Back or Escape. A letter with Ctrl gives its control code, e.g. A gives 1 and Z gives
  // 26. Alt alone and F10 give SysKeyDown and SysKeyUp with no Char. Ctrl+Alt, Ctrl+'7', the
  // arrows and Shift itself give no Char.
  const Case cases[] = {
      {A, 0, {M(msg::KeyDown, A, 0), M(msg::Char, 'a', 0), M(msg::KeyUp, A, 0)}},
      {A, kModShift,
       {M(msg::KeyDown, A, kModShift), M(msg::Char, 'A', kModShift), M(msg::KeyUp, A, kModShift)}},
      {A, kModCtrl, {M(msg::KeyDown, A, kModCtrl), M(msg::Char, 1, kModCtrl), M(msg::KeyUp, A, kModCtrl)}},
      {'Z', kModCtrl,
       {M(msg::KeyDown, 'Z', kModCtrl), M(msg::Char, 26, kModCtrl), M(msg::KeyUp, 'Z', kModCtrl)}},
      {A, kModAlt, {M(msg::SysKeyDown, A, kModAlt), M(msg::SysKeyUp, A, kModAlt)}},
      {A, CtrlAlt, {M(msg::KeyDown, A, CtrlAlt), M(msg::KeyUp, A, CtrlAlt)}},
      {vk::F4, kModAlt, {M(msg::SysKeyDown, vk::F4, kModAlt), M(msg::SysKeyUp, vk::F4, kModAlt)}},
      {vk::F10, 0, {M(msg::SysKeyDown, vk::F10, 0), M(msg::SysKeyUp, vk::F10, 0)}},
      {vk::F12, CtrlAlt, {M(msg::KeyDown, vk::F12, CtrlAlt), M(msg::KeyUp, vk::F12, CtrlAlt)}},
      {vk::Left, 0, {M(msg::KeyDown, vk::Left, 0), M(msg::KeyUp, vk::Left, 0)}},
      {vk::Return, kModCtrl,
       {M(msg::KeyDown, vk::Return, kModCtrl), M(msg::Char, 13, kModCtrl),
        M(msg::KeyUp, vk::Return, kModCtrl)}},
      {vk::Back, kModCtrl,
       {M(msg::KeyDown, vk::Back, kModCtrl), M(msg::Char, 8, kModCtrl),
        M(msg::KeyUp, vk::Back, kModCtrl)}},
      {vk::Escape, 0, {M(msg::KeyDown, vk::Escape, 0), M(msg::Char, 27, 0), M(msg::KeyUp, vk::Escape, 0)}},
      {'7', 0, {M(msg::KeyDown, '7', 0), M(msg::Char, '7', 0), M(msg::KeyUp, '7', 0)}},
      {'7', kModCtrl, {M(msg::KeyDown, '7', kModCtrl), M(msg::KeyUp, '7', kModCtrl)}},
      {vk::Shift, kModShift, {M(msg::KeyDown, vk::Shift, kModShift), M(msg::KeyUp, vk::Shift, kModShift)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rows(PressKey(c.vk, c.mods)), c.expected) << "vk " << int{c.vk} << " mods " << int{c.mods};
  }
}

TEST(KeyboardScript, TypeTextAndConcatenation) {
  // Each byte becomes its own step. Lowercase 'b' presses 'B' without Shift, 'C' adds Shift, and
  // space and newline press Space and Return (Char 13). The byte 0xE7 and '.' arrive as a bare
  // Char with no key down or up. Every message carries the time 40.
  const KeyScript typed = TypeText("bC \xE7.\n", 40);
  const std::vector<Row> expected = {
      M(msg::KeyDown, 'B', 0, 40),          M(msg::Char, 'b', 0, 40),
      M(msg::KeyUp, 'B', 0, 40),            M(msg::KeyDown, 'C', kModShift, 40),
      M(msg::Char, 'C', kModShift, 40),     M(msg::KeyUp, 'C', kModShift, 40),
      M(msg::KeyDown, vk::Space, 0, 40),    M(msg::Char, ' ', 0, 40),
      M(msg::KeyUp, vk::Space, 0, 40),      M(msg::Char, 0xE7, 0, 40),
      M(msg::Char, '.', 0, 40),             M(msg::KeyDown, vk::Return, 0, 40),
      M(msg::Char, 13, 0, 40),              M(msg::KeyUp, vk::Return, 0, 40),
  };
  EXPECT_EQ(Rows(typed), expected);

  // Operator + keeps the order of its parts. Ctrl+Cancel gives no Char, so the chord is exactly
  // four messages.
  const KeyScript chord = KeyDown(vk::Control, kModCtrl) + PressKey(vk::Cancel, kModCtrl) +
                          KeyUp(vk::Control, 0);
  ASSERT_EQ(chord.size(), 4u);
  EXPECT_EQ(Rows(chord), (std::vector<Row>{M(msg::KeyDown, vk::Control, kModCtrl),
                                            M(msg::KeyDown, vk::Cancel, kModCtrl),
                                            M(msg::KeyUp, vk::Cancel, kModCtrl),
                                            M(msg::KeyUp, vk::Control, 0)}));
  // Concat over the same three scripts in the same order must give the same rows as the + chain.
  EXPECT_EQ(Rows(Concat({KeyDown(vk::Control, kModCtrl), PressKey(vk::Cancel, kModCtrl),
                         KeyUp(vk::Control, 0)})),
            Rows(chord));
}

}  // namespace
}  // namespace pinorama::platform
