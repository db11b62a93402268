/*
 * Renders the cell grid as HTML rows for the page and tracks which rows changed. RowHtml walks a
 * row once, opening a span at each colour change. ShownRows keeps a copy of every cell to compare
 * against.
 */
#include "platform/web/page_rows.h"

#include "platform/screen_characters.h"
#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

void AppendEscaped(std::string& html, char32_t c) {
  switch (c) {
    case U'<': html += "&lt;"; break;
    case U'>': html += "&gt;"; break;
    case U'&': html += "&amp;"; break;
    default: html += EncodeUtf8(c); break;
  }
}

}  // namespace

std::string RowHtml(const CellGrid& grid, int y) {
  std::string html;
  int x = 0;
  // Each outer pass emits one run: the inner loop stops at the first cell with different colours,
  // which opens the next span. Eighty cells of one colour give a single span.
  while (x < CellGrid::kColumns) {
    const Cell& first = grid.At(x, y);
    html += "<span class=\"f" + std::to_string(first.foreground & 15) + " b" +
            std::to_string(first.background & 15) + "\">";
    for (; x < CellGrid::kColumns; ++x) {
      const Cell& cell = grid.At(x, y);
      if (cell.foreground != first.foreground || cell.background != first.background) break;
      AppendEscaped(html, ScreenCharacter(cell.byte));
    }
    html += "</span>";
  }
  return html;
}

std::vector<int> ShownRows::TakeChanged(const CellGrid& grid) {
  std::vector<int> changed;
  for (int y = 0; y < CellGrid::kRows; ++y) {
    Row& shown = rows_[static_cast<size_t>(y)];
    // Before the first call, or after Forget, this starts false, so every row is reported while
    // its cells are still copied.
    bool same = known_;
    for (int x = 0; x < CellGrid::kColumns; ++x) {
      const Cell& cell = grid.At(x, y);
      if (!(shown[static_cast<size_t>(x)] == cell)) {
        same = false;
        shown[static_cast<size_t>(x)] = cell;
      }
    }
    if (!same) changed.push_back(y);
  }
  known_ = true;
  return changed;
}

}  // namespace pinorama::platform
