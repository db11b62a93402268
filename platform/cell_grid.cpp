/*
 * Keeps the cells in one row-major array and edits it in place; DrawText, Fill and Copy each cut
 * their area to the 80 x 25 grid, then set the changed flag.
 */
#include "platform/cell_grid.h"

#include <algorithm>
#include <vector>

namespace pinorama::platform {
namespace {

Rect Clip(const Rect& r) {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, CellGrid::kColumns),
              std::min(r.bottom, CellGrid::kRows)};
}

}  // namespace

void CellGrid::DrawText(int x, int y, const uint8_t* bytes, int count, uint8_t foreground,
                        uint8_t background) {
  // A null run or a row off the grid changes nothing and leaves the flag as it was.
  if (bytes == nullptr || y < 0 || y >= kRows) return;
  // Starting at -x skips characters left of column 0; the run stops at count or at the right edge.
  for (int i = std::max(0, -x); i < count && x + i < kColumns; ++i) {
    cells_[Index(x + i, y)] = Cell{bytes[i], foreground, background};
  }
  changed_ = true;
}

void CellGrid::Fill(const Rect& area, uint8_t background) {
  const Rect r = Clip(area);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) cells_[Index(x, y)] = Cell{' ', background, background};
  }
  changed_ = true;
}

void CellGrid::Copy(const Rect& source, int destX, int destY) {
  // Clip the source so that both it and its destination stay on the grid.
  Rect r = Clip(source);
  // The offsets come from the unclipped source, so clipping never moves where a cell lands; source
  // rows 1..24 sent to (0, 0) move up one row.
  const int dx = destX - source.left, dy = destY - source.top;
  r = Rect{std::max(r.left, -dx), std::max(r.top, -dy), std::min(r.right, kColumns - dx),
           std::min(r.bottom, kRows - dy)};
  if (r.Empty()) return;
  // The block is read whole before any cell is written, so overlapping source and destination copy
  // correctly.
  std::vector<Cell> block;
  block.reserve(static_cast<size_t>(r.Width() * r.Height()));
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) block.push_back(cells_[Index(x, y)]);
  }
  auto next = block.begin();
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) cells_[Index(x + dx, y + dy)] = *next++;
  }
  changed_ = true;
}

}  // namespace pinorama::platform
