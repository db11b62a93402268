/*
 * Tests how keyboard and focus messages become bytes in the console's 64-byte key queue, and how
 * WaitKey, KeyWaiting and EditLine consume them. Each test scripts messages with Feed on the
 * fixture's headless platform and lets the console pump them. It then reads the queue back with
 * Queued, or checks the platform's log of beeps and caret calls. Extended keys queue two bytes, a
 * 0 and then a code, and the queue takes a key whole or not at all.
 */
#include <gtest/gtest.h>

#include "tests/support/console_fixture.h"

namespace pinorama::testing {
namespace {

using namespace platform;

// Builds the expected queue bytes from ints, so the 0 prefix of extended keys and codes above 127
// compare directly with Queued.
std::string Codes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

class KeyboardTest : public ConsoleTest {};

TEST_F(KeyboardTest, EveryExtendedKeyPlainAndWithCtrl) {
  struct Row {
    uint8_t vk;
    int plain, ctrl;
  };
  // Each row is a key code, then the second byte expected alone and with Ctrl. For instance, {45,
  // 82, 255} queues 0,82 alone and 0,255 with Ctrl, while {46, 83, 83} gives the same code both
  // ways.
  const Row rows[] = {
      {112, 59, 94},  {113, 60, 95},  {114, 61, 96},  {115, 62, 97},  {116, 63, 98},
      {117, 64, 99},  {118, 65, 100}, {119, 66, 101}, {120, 67, 102}, {121, 68, 103},
      {122, 69, 104}, {123, 70, 105}, {45, 82, 255},  {46, 83, 83},   {36, 71, 119},
      {35, 79, 117},  {33, 73, 132},  {34, 81, 118},  {38, 72, 113},  {40, 80, 114},
      {37, 75, 115},  {39, 77, 116},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.vk));
    // Emptying the queue first keeps the previous key's bytes out of the comparison.
    console.KeyCount = 0;
    // F10 arrives as a system key and, with the default switch, gets default
    // processing; as a plain key-down it has its code like the others.
    Feed(KeyScript{{Message{msg::KeyDown, r.vk, 0}, 0, 0}});
    EXPECT_EQ(Queued(), Codes({0, r.plain}));
    console.KeyCount = 0;
    Feed(KeyScript{{Message{msg::KeyDown, r.vk, 0}, kModCtrl, 0}});
    EXPECT_EQ(Queued(), Codes({0, r.ctrl}));
  }
  // Shift+Insert has its own second byte, 254.
  console.KeyCount = 0;
  Feed(PressKey(vk::Insert, kModShift));
  EXPECT_EQ(Queued(), Codes({0, 254}));
}

TEST_F(KeyboardTest, AltCombinationsUnderTheDefaultSwitch) {
  struct Case {
    const char* name;
    KeyScript keys;
    std::string queued;
  };
  // Alt with a letter queues nothing, but adding Ctrl gives an extended code. Alt+Left and
  // Ctrl+Delete queue the same code as the plain key, while Ctrl+Left has its own, 115. Ctrl with
  // a letter gives its control code, F giving 6. Ctrl+Backspace and Ctrl+Enter give 127 and 10.
  const Case cases[] = {
      {"Alt+A", PressKey('A', kModAlt), ""},
      {"Ctrl+Alt+A", PressKey('A', kModAlt | kModCtrl), Codes({0, 30})},
      {"Ctrl+Alt+1", PressKey('1', kModAlt | kModCtrl), Codes({0, 120})},
      {"Ctrl+Alt+0", PressKey('0', kModAlt | kModCtrl), Codes({0, 129})},
      {"Alt+Left", PressKey(vk::Left, kModAlt), Codes({0, 75})},
      {"Ctrl+Left", PressKey(vk::Left, kModCtrl), Codes({0, 115})},
      {"Ctrl+Delete", PressKey(vk::Delete, kModCtrl), Codes({0, 83})},
      {"F10", PressKey(vk::F10), ""},
      {"Shift alone", PressKey(vk::Shift, kModShift), ""},
      {"Caps Lock", PressKey(vk::Capital), ""},
      {"Ctrl+Backspace", PressKey(vk::Back, kModCtrl), Codes({127})},
      {"Ctrl+Enter", PressKey(vk::Return, kModCtrl), Codes({10})},
      {"Ctrl+F", PressKey('F', kModCtrl), Codes({6})},
      {"Shift+k", PressKey('K', kModShift), "K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.KeyCount = 0;
    Feed(c.keys);
    EXPECT_EQ(Queued(), c.queued);
  }
}

TEST_F(KeyboardTest, FullQueueDropsWholeKeys) {
  console.ConsoleStart();
  // With one free byte, the arrow's two bytes do not fit and are dropped whole, while 'a' takes
  // the last slot, 63.
  console.KeyCount = 63;
  Feed(PressKey(vk::Left));
  Feed(TypeText("a"));
  console.KeyWaiting();
  EXPECT_EQ(console.KeyCount, 64);
  EXPECT_EQ(console.KeyQueue[63], 'a');
  // Once the queue is full, both the character and the arrow are lost, and slot 63 still holds
  // 'a'.
  Feed(TypeText("b") + PressKey(vk::Right));
  console.KeyWaiting();
  EXPECT_EQ(console.KeyCount, 64);
  EXPECT_EQ(console.KeyQueue[63], 'a');
}

// A key lost to the full queue is heard (the default beep), whichever way it
// came; a key that fits, or one that would queue nothing, is not.
TEST_F(KeyboardTest, AKeyLostToTheFullQueueIsHeard) {
  // Each case builds its own platform and console, so the beep log and the timing that merges
  // nearby lost keys start clean. A beep is logged as "0". An arrow or Ctrl+Alt+A needs two bytes,
  // so it is lost at 63 queued. Shift alone queues nothing, so it is never lost.
  struct Case {
    const char* name;
    int queued;
    KeyScript keys;
    size_t beeps;
  };
  const Case cases[] = {
      {"a character, 63 queued", 63, TypeText("a"), 0},
      {"a character, 64 queued", 64, TypeText("a"), 1},
      {"an arrow, 62 queued", 62, PressKey(vk::Left), 0},
      {"an arrow, 63 queued", 63, PressKey(vk::Left), 1},
      {"Ctrl+Alt+A, 63 queued", 63, PressKey('A', kModAlt | kModCtrl), 1},
      {"Shift alone, 64 queued", 64, PressKey(vk::Shift, kModShift), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlatform machine;
    console::Console fresh{machine};
    fresh.ConsoleStart();
    fresh.KeyCount = c.queued;
    machine.Script(c.keys);
    fresh.KeyWaiting();
    EXPECT_EQ(machine.LogLines("beep "), std::vector<std::string>(c.beeps, "0"));
  }
}

// Keys typed ahead during a long phrase arrive together: the twenty lost
// among them are one beep, not twenty that would outlast the burst.  A key
// lost well after that beep is heard again.
TEST_F(KeyboardTest, ABurstOfLostKeysIsOneBeep) {
  console.ConsoleStart();
  // 84 characters into 64 slots lose 20, which are heard as one beep.
  Feed(TypeText(std::string(84, 'x')));
  console.KeyWaiting();
  EXPECT_EQ(console.KeyCount, 64);
  EXPECT_EQ(platform.LogLines("beep ").size(), 1u);

  // Timestamped 5000, well after the burst, so WaitMs(6000) reaches it and its loss beeps again.
  Feed(TypeText("y", 5000));
  console.WaitMs(6000);
  EXPECT_EQ(platform.LogLines("beep ").size(), 2u);
}

TEST_F(KeyboardTest, WaitKeyShowsTheCaretOnlyWhileWaitingWithFocus) {
  console.ConsoleStart();
  Feed(KeyScript{{Message{msg::SetFocus, 0, 0}, 0, 0}});
  Feed(TypeText("x", 1000));
  EXPECT_EQ(console.WaitKey(), 'x');
  EXPECT_EQ(platform.LogLines("caret show").size(), 1u);
  EXPECT_EQ(platform.LogLines("caret destroy").size(), 1u);
  EXPECT_FALSE(platform.CaretVisible());
  // The caret is one cell wide and 2 high.
  EXPECT_EQ(platform.CaretSize(), (Point{console.CellWidth, 2}));

  // A code already queued: no caret at all.
  Feed(TypeText("yz"));
  console.WaitKey();
  EXPECT_EQ(console.WaitKey(), 'z');
  EXPECT_EQ(platform.LogLines("caret show").size(), 1u);

  // Without the focus the wait has no caret.
  Feed(KeyScript{{Message{msg::KillFocus, 0, 0}, 0, 0}});
  Feed(TypeText("q", 4000));
  EXPECT_EQ(console.WaitKey(), 'q');
  EXPECT_EQ(platform.LogLines("caret show").size(), 1u);
}

TEST_F(KeyboardTest, EditLineEchoesAndKeepsCapacityMinusTwo) {
  console.ClearScreen();
  // One key every 10 ms, as a typist would: the 64-byte queue never fills.
  for (int i = 0; i < 127; ++i) Feed(TypeText("a", 10 * static_cast<uint64_t>(i)));
  Feed(TypeText("\r", 2000));
  std::array<uint8_t, 128> buffer{};
  // A capacity of 128 holds 126 typed characters plus CR LF, so the 127th 'a' is dropped and
  // EditLine returns 128. The echo wraps after 80 characters, leaving 46 on row 1.
  EXPECT_EQ(console.EditLine(buffer.data(), 128), 128);
  EXPECT_EQ(buffer[125], 'a');
  EXPECT_EQ(buffer[126], 13);
  EXPECT_EQ(buffer[127], 10);
  // 126 echoed characters wrap onto the second row; then CR LF.
  EXPECT_EQ(Trimmed(0), std::string(80, 'a'));
  EXPECT_EQ(Trimmed(1), std::string(46, 'a'));
  EXPECT_EQ(console.Screen.CursorY, 2);
}

TEST_F(KeyboardTest, EditLineKeys) {
  struct Case {
    const char* name;
    KeyScript keys;
    std::string stored;
    std::string echoed;
  };
  // The stored line keeps an extended key's second byte as a character: Left queues 0,75, and 75
  // is 'K'. Ctrl+Backspace stays as 127, Ctrl+Enter's 10 is not stored, Escape is dropped, and
  // backspace on an empty line does nothing.
  const Case cases[] = {
      {"backspace", TypeText("ab\bc\r"), "ac\r\n", "ac"},
      {"backspace on empty line", TypeText("\b\bx\r"), "x\r\n", "x"},
      {"F1 then Enter", PressKey(vk::F1) + TypeText("\r"), ";\r\n", ";"},
      {"left arrow", PressKey(vk::Left) + TypeText("\r"), "K\r\n", "K"},
      {"Ctrl+Backspace is a character", TypeText("a") + PressKey(vk::Back, kModCtrl) +
                                            TypeText("\r"),
       "a\x7f\r\n", "a\x7f"},
      {"Ctrl+Enter does not end the line", TypeText("a") + PressKey(vk::Return, kModCtrl) +
                                               TypeText("b\r"),
       "ab\r\n", "ab"},
      {"Escape is dropped", TypeText("a\x1b" "b\r"), "ab\r\n", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.ClearScreen();
    Feed(c.keys);
    std::array<uint8_t, 128> buffer{};
    // The return value is the number of bytes stored, including the final CR LF.
    const uint16_t n = console.EditLine(buffer.data(), 128);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + n), c.stored);
    EXPECT_EQ(Trimmed(0), c.echoed);
  }
}

TEST_F(KeyboardTest, CtrlZEndsTheLineOnlyWhenSwitchedOn) {
  console.ClearScreen();
  console.CtrlZEndsLine = true;
  Feed(TypeText("ab") + PressKey('Z', kModCtrl));
  std::array<uint8_t, 128> buffer{};
  const uint16_t n = console.EditLine(buffer.data(), 128);
  // Ctrl+Z is kept as byte 26 and ends the line with no CR LF stored.
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + n), "ab\x1a");
  EXPECT_EQ(console.Screen.CursorY, 0);  // no line break echoed
}

// Ctrl+Break during WaitKey and a posted quit message during KeyWaiting both end the program by
// throwing ProgramExit with code 255.
TEST_F(KeyboardTest, CtrlBreakAndQuitMessageEndWith255) {
  console.ConsoleStart();
  Feed(PressKey(vk::Cancel, kModCtrl));
  try {
    console.WaitKey();
    FAIL() << "Ctrl+Break did not end the program";
  } catch (const console::ProgramExit& e) {
    EXPECT_EQ(e.code, 255);
  }
  platform.PostQuit(0);
  try {
    console.KeyWaiting();
    FAIL() << "the quit message did not end the program";
  } catch (const console::ProgramExit& e) {
    EXPECT_EQ(e.code, 255);
  }
}

TEST_F(KeyboardTest, FocusCodesOnlyWhenReported) {
  console.ConsoleStart();
  Feed(KeyScript{{Message{msg::SetFocus, 0, 0}, 0, 0}, {Message{msg::KillFocus, 0, 0}, 0, 0}});
  EXPECT_EQ(Queued(), "");
  console.ReportFocusChanges = true;
  Feed(KeyScript{{Message{msg::SetFocus, 0, 0}, 0, 0}, {Message{msg::KillFocus, 0, 0}, 0, 0}});
  // With the switch on, gaining and losing the focus queue 222 and 223 as single bytes.
  EXPECT_EQ(Queued(), Codes({222, 223}));
}

}  // namespace
}  // namespace pinorama::testing
