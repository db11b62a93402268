#include <gtest/gtest.h>

#include <limits>

#include "tests/support/console_fixture.h"

namespace pinorama::testing {
namespace {

using namespace platform;

class TextBindingTest : public ConsoleTest {
 protected:
  // Counts the text runs drawn per hand-over: each hand-over is one
  // PutChars, which draws its changed span as one run here.
  std::vector<size_t> RunLengths() const {
    std::vector<size_t> lengths;
    for (const DrawCall& d : platform.Draws()) {
      if (d.kind == DrawCall::Kind::Text && !d.inPaint) lengths.push_back(d.bytes.size());
    }
    return lengths;
  }
};

TEST_F(TextBindingTest, LongWriteIsHandedOverIn128ByteBlocksEachFollowedByAPump) {
  console.ClearScreen();
  platform.ClearDraws();
  // Keys typed before the write are queued by the pumps of the hand-overs.
  Feed(TypeText("k"));
  console.Output() << std::string(300, 'x');
  ASSERT_TRUE(console.Output());
  // 128 + 128 + 44 bytes; the line wraps at 80, so a block that crosses a
  // row boundary draws the row it leaves, then the rest.
  size_t total = 0;
  for (size_t n : RunLengths()) total += n;
  EXPECT_EQ(total, 300u);
  EXPECT_EQ(RunLengths(), (std::vector<size_t>{80, 48, 32, 80, 16, 44}));
  EXPECT_EQ(console.KeyCount, 1);
  EXPECT_EQ(Trimmed(3), std::string(60, 'x'));
}

TEST_F(TextBindingTest, EmptyWriteNeitherDrawsNorPumps) {
  console.ClearScreen();
  platform.ClearDraws();
  Feed(TypeText("k"));
  console.Output() << "";
  EXPECT_TRUE(RunLengths().empty());
  EXPECT_EQ(console.KeyCount, 0);
}

TEST_F(TextBindingTest, LineEndIsALineFeed) {
  console.ClearScreen();
  console.Output() << "AB" << '\n' << "C";
  EXPECT_EQ(Trimmed(0), "AB");
  EXPECT_EQ(Trimmed(1), "C");
}

TEST_F(TextBindingTest, ReadingOneCharacterTakesAWholeLineAndKeepsTheRest) {
  console.ClearScreen();
  Feed(TypeText("fim\r"));
  char c = 0;
  ASSERT_TRUE(console.Input().get(c));
  EXPECT_EQ(c, 'f');
  console.Input().ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  EXPECT_EQ(console.Input().rdbuf()->in_avail(), 0);

  Feed(TypeText("\r"));
  ASSERT_TRUE(console.Input().get(c));
  EXPECT_EQ(c, '\r');
  console.Input().ignore(std::numeric_limits<std::streamsize>::max(), '\n');

  Feed(PressKey(vk::F1) + TypeText("\r"));
  std::string line;
  ASSERT_TRUE(std::getline(console.Input(), line));
  EXPECT_EQ(line, ";\r");
}

}  // namespace
}  // namespace pinorama::testing
