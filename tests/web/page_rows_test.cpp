// The screen's rows as the page shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/page_rows.h"

namespace pinorama::platform {
namespace {

TEST(PageRowsTest, ARowIsRunsOfColourWithItsTextEscaped) {
  CellGrid grid;
  grid.Fill(Rect{0, 0, CellGrid::kColumns, CellGrid::kRows}, 0);
  const std::string text = "A<&>\xC9 \x01";  // É, and a control byte shown as a space
  grid.DrawText(0, 2, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()), 14, 1);
  const std::string html = RowHtml(grid, 2);
  EXPECT_EQ(0u, html.find("<span class=\"f14 b1\">A&lt;&amp;&gt;\xC3\x89  </span><span class=\"f0 b0\">"))
      << html;
  size_t runs = 0;
  for (size_t at = html.find("<span "); at != std::string::npos; at = html.find("<span ", at + 1)) ++runs;
  EXPECT_EQ(2u, runs) << "two runs, and no other element";
}

TEST(PageRowsTest, OnlyChangedRowsAreSentAgain) {
  CellGrid grid;
  ShownRows shown;
  EXPECT_EQ(static_cast<size_t>(CellGrid::kRows), shown.TakeChanged(grid).size());
  EXPECT_TRUE(shown.TakeChanged(grid).empty());
  const uint8_t x = 'x';
  grid.DrawText(5, 7, &x, 1, 15, 0);
  grid.DrawText(0, 24, &x, 1, 15, 0);
  EXPECT_EQ((std::vector<int>{7, 24}), shown.TakeChanged(grid));
  // Drawn again as it was: nothing to send.
  grid.DrawText(5, 7, &x, 1, 15, 0);
  EXPECT_TRUE(shown.TakeChanged(grid).empty());
  shown.Forget();
  EXPECT_EQ(static_cast<size_t>(CellGrid::kRows), shown.TakeChanged(grid).size());
}

}  // namespace
}  // namespace pinorama::platform
