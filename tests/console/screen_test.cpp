#include <gtest/gtest.h>

#include "tests/support/console_fixture.h"

namespace pinorama::testing {
namespace {

using platform::DrawCall;

class ScreenTest : public ConsoleTest {};

TEST_F(ScreenTest, FirstOutputCreatesAndPaintsTheWindowEvenWithNothingToWrite) {
  EXPECT_FALSE(platform.WindowExists());
  console.PutChars(nullptr, 0);
  EXPECT_TRUE(platform.WindowExists());
  EXPECT_EQ(console.Screen.CursorX, 0);
  EXPECT_EQ(Row(0), std::string(80, ' '));
}

TEST_F(ScreenTest, ControlBytes) {
  struct Case {
    std::string input;
    std::string row0;
    std::string row1;
    int cursorX, cursorY;
  };
  const Case cases[] = {
      {"A\tB", "AB", "", 2, 0},                 // tab and other control bytes ignored
      {std::string("A\x01\x1b\x0c" "B", 5), "AB", "", 2, 0},
      {"AB\rC", "CB", "", 1, 0},                // CR returns to column 0
      {"AB\nC", "AB", "C", 1, 1},               // LF goes to column 0 of the next row
      {"ABC\b\b", "A", "", 1, 0},               // backspace blanks and moves left
      {"\b\bX", "X", "", 1, 0},                 // backspace at column 0 does nothing
      {"A\aB", "AB", "", 2, 0},                 // bell beeps, changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    console.ClearScreen();
    Write(c.input);
    EXPECT_EQ(Trimmed(0), c.row0);
    EXPECT_EQ(Trimmed(1), c.row1);
    EXPECT_EQ(console.Screen.CursorX, c.cursorX);
    EXPECT_EQ(console.Screen.CursorY, c.cursorY);
  }
  EXPECT_EQ(platform.LogLines("beep ").size(), 1u);
}

TEST_F(ScreenTest, WrapIsLazy) {
  console.ClearScreen();
  Write(std::string(80, 'x'));
  EXPECT_EQ(console.Screen.CursorX, 80);
  EXPECT_EQ(console.Screen.CursorY, 0);
  Write("\r\nY");  // a full line then CR LF is one screen line, not two
  EXPECT_EQ(Trimmed(1), "Y");

  console.ClearScreen();
  Write(std::string(80, 'x') + "Z");
  EXPECT_EQ(Trimmed(1), "Z");
  EXPECT_EQ(console.Screen.CursorX, 1);
  Write("\b\b");  // the second backspace cannot go back to the row above
  EXPECT_EQ(Trimmed(1), "");
  EXPECT_EQ(Row(0), std::string(80, 'x'));
  EXPECT_EQ(console.Screen.CursorX, 0);

  console.ClearScreen();
  Write(std::string(80, 'x') + "\b");  // from the rest position past the last column
  EXPECT_EQ(Trimmed(0), std::string(79, 'x'));
}

TEST_F(ScreenTest, LineFeedOnTheLastRowScrollsInTheCurrentAttribute) {
  console.ClearScreen();
  for (int i = 0; i < 25; ++i) Write(std::string(1, static_cast<char>('A' + i)) + "\n");
  // 25 line feeds from row 0: the first row went out of sight.
  EXPECT_EQ(Trimmed(0), "B");
  EXPECT_EQ(Trimmed(23), "Y");
  EXPECT_EQ(Trimmed(24), "");
  EXPECT_EQ(console.Screen.CursorY, 24);
  EXPECT_EQ(console.Screen.CursorX, 0);
  EXPECT_EQ(console.Screen.AttrAt(5, 24), console.TextAttribute);
}

TEST_F(ScreenTest, ClearScreenBlanksEveryCellAndHomesTheCursor) {
  Write("hello\nworld");
  console.ClearScreen();
  for (int y = 0; y < 25; ++y) EXPECT_EQ(Row(y), std::string(80, ' '));
  EXPECT_EQ(console.Screen.CursorX, 0);
  EXPECT_EQ(console.Screen.CursorY, 0);
}

TEST_F(ScreenTest, DrawsOnlyTheChangedSpanAsOneRunPerAttribute) {
  console.ClearScreen();
  Write("AB");
  platform.ClearDraws();
  Write("CDE");
  ASSERT_EQ(platform.Draws().size(), 1u);
  const DrawCall& d = platform.Draws()[0];
  EXPECT_EQ(d.bytes, "CDE");
  EXPECT_EQ(d.x, 2 * console.CellWidth);
  EXPECT_EQ(d.text, (platform::Rgb{255, 255, 255}));
  EXPECT_EQ(d.background, (platform::Rgb{0, 0, 0}));

  // A row of two attributes is two runs.
  console.Screen.AttrPlane[3] = 0x1E;
  platform.ClearDraws();
  platform.Invalidate(nullptr, false);
  platform.RepaintNow();
  ASSERT_GE(platform.Draws().size(), 3u);
  EXPECT_EQ(platform.Draws()[0].bytes, "ABC");
  EXPECT_EQ(platform.Draws()[1].bytes, "D");
  EXPECT_EQ(platform.Draws()[1].text, (platform::Rgb{255, 255, 0}));
  EXPECT_EQ(platform.Draws()[1].background, (platform::Rgb{0, 0, 255}));
  EXPECT_EQ(platform.Draws()[2].bytes.size(), 76u);
}

TEST_F(ScreenTest, ColourMapEntriesAbove15DrawBlack) {
  console.ConsoleStart();
  console.ColourMap[3] = 20;
  EXPECT_EQ(console.ColourRgb(3), (platform::Rgb{0, 0, 0}));
  console.ColourMap[3] = 14;
  EXPECT_EQ(console.ColourRgb(3), (platform::Rgb{255, 255, 0}));
  EXPECT_EQ(console.ColourRgb(5), (platform::Rgb{142, 0, 142}));
  EXPECT_EQ(console.ColourRgb(6), (platform::Rgb{68, 34, 34}));
}

TEST_F(ScreenTest, ScrollByPixelCopyOnlyWhenAllowed) {
  platform.Options().settings = "[VIDEO]\nLENTO=sim\n";
  console.ClearScreen();
  ASSERT_TRUE(console.ScrollByBlit);
  auto scrollOnce = [&] {
    console.ClearScreen();
    Write(std::string(24, '\n'));
    platform.ClearDraws();
    Write("\n");
    int copies = 0, texts = 0;
    for (const DrawCall& d : platform.Draws()) {
      copies += d.kind == DrawCall::Kind::Copy;
      texts += d.kind == DrawCall::Kind::Text;
    }
    return std::pair{copies, texts};
  };
  EXPECT_EQ(scrollOnce(), (std::pair{1, 0}));  // pixel copy and a fill, no repaint
  platform.Options().activeWindow = false;
  EXPECT_EQ(scrollOnce(), (std::pair{0, 25}));  // full repaint instead
}

}  // namespace
}  // namespace pinorama::testing
