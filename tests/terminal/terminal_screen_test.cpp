// The screen in a terminal: Windows-1252 in the terminal's character set,
// the console's colours as the terminal's, and the grid of cells.
#include <gtest/gtest.h>

#include "console/console.h"
#include "platform/windows1252.h"
#include "platform/cell_grid.h"
#include "platform/screen_characters.h"
#include "platform/terminal/terminal_colours.h"

namespace pinorama::platform {
namespace {

TEST(TerminalScreenTest, Windows1252InUtf8) {
  struct Case {
    uint8_t byte;
    const char* utf8;
  };
  for (const Case& c : {Case{'A', "A"}, Case{' ', " "}, Case{'~', "~"}, Case{0xE9, "\xc3\xa9"},
                        Case{0xC7, "\xc3\x87"}, Case{0xE3, "\xc3\xa3"}, Case{0x80, "\xe2\x82\xac"},
                        Case{0x93, "\xe2\x80\x9c"}, Case{0x97, "\xe2\x80\x94"},
                        Case{0xA0, "\xc2\xa0"}, Case{0xFF, "\xc3\xbf"},
                        // Bytes that would act on the terminal show as spaces.
                        Case{0x07, " "}, Case{0x1B, " "}, Case{0x00, " "}, Case{0x7F, " "},
                        Case{0x81, " "}, Case{0x9D, " "}}) {
    EXPECT_EQ(EncodeUtf8(ScreenCharacter(c.byte)), c.utf8) << int{c.byte};
  }
}

TEST(TerminalScreenTest, CharactersTheTerminalLacksAreQuestionMarks) {
  const auto asciiOnly = ShownCharacters([](char32_t c) { return c < 0x80; });
  EXPECT_EQ(asciiOnly['A'], U'A');
  EXPECT_EQ(asciiOnly[0xE9], U'?');
  EXPECT_EQ(asciiOnly[0x80], U'?');
  EXPECT_EQ(asciiOnly[0x81], U' ');
  const auto latin1 = ShownCharacters([](char32_t c) { return c < 0x100; });
  EXPECT_EQ(latin1[0xE9], U'é');
  EXPECT_EQ(latin1[0x80], U'?');
}

TEST(TerminalScreenTest, ColoursAreTheWindowsByNumber) {
  ASSERT_EQ(kWindowColours, console::BaseColours);
  // The console's numbering (blue is 1) against the terminal's (red is 1).
  constexpr uint8_t kTerminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (uint8_t i = 0; i < 16; ++i) {
    EXPECT_EQ(ConsoleColourOf(console::BaseColours[i]), i);
    EXPECT_EQ(TerminalColourOf(i), kTerminal[i]) << int{i};
    EXPECT_EQ(StyleFor(i, 0, 256), (CellStyle{kTerminal[i], 0, false, false}));
  }
  // A colour that is not one of them: the nearest.
  EXPECT_EQ(ConsoleColourOf(Rgb{250, 250, 10}), 14);
}

TEST(TerminalScreenTest, FewerColours) {
  // Eight colours: light text is bold, a light background its dark half.
  EXPECT_EQ(StyleFor(14, 1, 8), (CellStyle{3, 4, true, false}));
  EXPECT_EQ(StyleFor(0, 9, 8), (CellStyle{0, 4, false, false}));
  // None: reversed when the background is the lighter.
  EXPECT_EQ(StyleFor(0, 15, 0), (CellStyle{7, 0, false, true}));
  EXPECT_EQ(StyleFor(15, 1, 0), (CellStyle{7, 0, false, false}));
}

TEST(TerminalScreenTest, GridRunsFillsAndCopies) {
  CellGrid grid;
  const uint8_t text[] = {'a', 'b', 'c'};
  grid.DrawText(78, 0, text, 3, 15, 1);  // the last one falls off
  EXPECT_EQ(grid.At(78, 0), (Cell{'a', 15, 1}));
  EXPECT_EQ(grid.At(79, 0), (Cell{'b', 15, 1}));
  grid.DrawText(-1, 1, text, 3, 14, 0);
  EXPECT_EQ(grid.At(0, 1), (Cell{'b', 14, 0}));
  EXPECT_EQ(grid.At(1, 1), (Cell{'c', 14, 0}));
  grid.DrawText(0, 25, text, 3, 14, 0);  // below the grid: nothing

  // Scrolling up by a row, as the console copies the window onto itself.
  grid.Copy(Rect{0, 1, 80, 25}, 0, 0);
  EXPECT_EQ(grid.At(0, 0), (Cell{'b', 14, 0}));
  EXPECT_EQ(grid.At(78, 0), (Cell{' ', 7, 0}));
  grid.Fill(Rect{0, 24, 80, 26}, 4);
  EXPECT_EQ(grid.At(5, 24), (Cell{' ', 4, 4}));
  // A copy reaching past the edge keeps to the grid.
  grid.Copy(Rect{0, 0, 80, 2}, 70, 23);
  EXPECT_EQ(grid.At(70, 23), (Cell{'b', 14, 0}));
  EXPECT_EQ(grid.At(71, 23), (Cell{'c', 14, 0}));
  EXPECT_EQ(grid.At(70, 24), (Cell{' ', 7, 0}));
}

}  // namespace
}  // namespace pinorama::platform
