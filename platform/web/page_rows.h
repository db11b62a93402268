// The screen's rows as the page shows them: each row one line of text, its
// runs of equal colours as elements whose classes name the console colour
// numbers ("f15 b0": white on black), so that the page's style sheet holds
// the palette.  Only rows that changed since they were last shown are sent.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/cell_grid.h"

namespace pinorama::platform {

// Row y of the grid as HTML: a <span class="fN bM"> for each run, the text
// in UTF-8 with <, > and & escaped.
std::string RowHtml(const CellGrid& grid, int y);

// What the page shows now, row by row.
class ShownRows {
 public:
  // The rows of the grid that differ from what the page shows, now taken
  // as shown.  All of them the first time.
  std::vector<int> TakeChanged(const CellGrid& grid);
  // The page was drawn anew: every row is to be sent again.
  void Forget() { known_ = false; }

 private:
  using Row = std::array<Cell, CellGrid::kColumns>;
  std::array<Row, CellGrid::kRows> rows_{};
  bool known_ = false;
};

}  // namespace pinorama::platform
