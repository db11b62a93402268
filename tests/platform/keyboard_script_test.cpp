#include "platform/headless/keyboard_script.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace pinorama::platform {
namespace {

// message, wParam, lParam, modifiers, time: comparable and printable.
using Row = std::tuple<uint32_t, uint32_t, intptr_t, int, uint64_t>;

Row M(uint32_t message, uint32_t wParam, uint8_t mods, uint64_t at = 0) {
  return Row{message, wParam, 0, mods, at};
}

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
  const Case cases[] = {
      {A, 0, {M(WM_KEYDOWN, A, 0), M(WM_CHAR, 'a', 0), M(WM_KEYUP, A, 0)}},
      {A, kModShift,
       {M(WM_KEYDOWN, A, kModShift), M(WM_CHAR, 'A', kModShift), M(WM_KEYUP, A, kModShift)}},
      {A, kModCtrl, {M(WM_KEYDOWN, A, kModCtrl), M(WM_CHAR, 1, kModCtrl), M(WM_KEYUP, A, kModCtrl)}},
      {'Z', kModCtrl,
       {M(WM_KEYDOWN, 'Z', kModCtrl), M(WM_CHAR, 26, kModCtrl), M(WM_KEYUP, 'Z', kModCtrl)}},
      {A, kModAlt, {M(WM_SYSKEYDOWN, A, kModAlt), M(WM_SYSKEYUP, A, kModAlt)}},
      {A, CtrlAlt, {M(WM_KEYDOWN, A, CtrlAlt), M(WM_KEYUP, A, CtrlAlt)}},
      {vk::F4, kModAlt, {M(WM_SYSKEYDOWN, vk::F4, kModAlt), M(WM_SYSKEYUP, vk::F4, kModAlt)}},
      {vk::F10, 0, {M(WM_SYSKEYDOWN, vk::F10, 0), M(WM_SYSKEYUP, vk::F10, 0)}},
      {vk::F12, CtrlAlt, {M(WM_KEYDOWN, vk::F12, CtrlAlt), M(WM_KEYUP, vk::F12, CtrlAlt)}},
      {vk::Left, 0, {M(WM_KEYDOWN, vk::Left, 0), M(WM_KEYUP, vk::Left, 0)}},
      {vk::Return, kModCtrl,
       {M(WM_KEYDOWN, vk::Return, kModCtrl), M(WM_CHAR, 13, kModCtrl),
        M(WM_KEYUP, vk::Return, kModCtrl)}},
      {vk::Back, kModCtrl,
       {M(WM_KEYDOWN, vk::Back, kModCtrl), M(WM_CHAR, 8, kModCtrl),
        M(WM_KEYUP, vk::Back, kModCtrl)}},
      {vk::Escape, 0, {M(WM_KEYDOWN, vk::Escape, 0), M(WM_CHAR, 27, 0), M(WM_KEYUP, vk::Escape, 0)}},
      {'7', 0, {M(WM_KEYDOWN, '7', 0), M(WM_CHAR, '7', 0), M(WM_KEYUP, '7', 0)}},
      {'7', kModCtrl, {M(WM_KEYDOWN, '7', kModCtrl), M(WM_KEYUP, '7', kModCtrl)}},
      {vk::Shift, kModShift, {M(WM_KEYDOWN, vk::Shift, kModShift), M(WM_KEYUP, vk::Shift, kModShift)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rows(PressKey(c.vk, c.mods)), c.expected) << "vk " << int{c.vk} << " mods " << int{c.mods};
  }
}

TEST(KeyboardScript, TypeTextAndConcatenation) {
  const KeyScript typed = TypeText("bC \xE7.\n", 40);
  const std::vector<Row> expected = {
      M(WM_KEYDOWN, 'B', 0, 40),          M(WM_CHAR, 'b', 0, 40),
      M(WM_KEYUP, 'B', 0, 40),            M(WM_KEYDOWN, 'C', kModShift, 40),
      M(WM_CHAR, 'C', kModShift, 40),     M(WM_KEYUP, 'C', kModShift, 40),
      M(WM_KEYDOWN, vk::Space, 0, 40),    M(WM_CHAR, ' ', 0, 40),
      M(WM_KEYUP, vk::Space, 0, 40),      M(WM_CHAR, 0xE7, 0, 40),
      M(WM_CHAR, '.', 0, 40),             M(WM_KEYDOWN, vk::Return, 0, 40),
      M(WM_CHAR, 13, 0, 40),              M(WM_KEYUP, vk::Return, 0, 40),
  };
  EXPECT_EQ(Rows(typed), expected);

  const KeyScript chord = KeyDown(vk::Control, kModCtrl) + PressKey(vk::Cancel, kModCtrl) +
                          KeyUp(vk::Control, 0);
  ASSERT_EQ(chord.size(), 4u);
  EXPECT_EQ(Rows(chord), (std::vector<Row>{M(WM_KEYDOWN, vk::Control, kModCtrl),
                                            M(WM_KEYDOWN, vk::Cancel, kModCtrl),
                                            M(WM_KEYUP, vk::Cancel, kModCtrl),
                                            M(WM_KEYUP, vk::Control, 0)}));
  EXPECT_EQ(Rows(Concat({KeyDown(vk::Control, kModCtrl), PressKey(vk::Cancel, kModCtrl),
                         KeyUp(vk::Control, 0)})),
            Rows(chord));
}

}  // namespace
}  // namespace pinorama::platform
