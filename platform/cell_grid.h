// A text front end's copy of the 80 x 25 screen: one character byte and
// two colour numbers a cell, in cell positions (the terminal reports a font
// one pixel wide and one high, so its pixels are cells; the browser divides
// by its cell size).
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace pinorama::platform {

struct Cell {
  uint8_t byte = ' ';
  uint8_t foreground = 7;  // console colour numbers 0..15
  uint8_t background = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class CellGrid {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // A run of characters from cell (x, y); what falls outside is dropped.
  void DrawText(int x, int y, const uint8_t* bytes, int count, uint8_t foreground,
                uint8_t background);
  void Fill(const Rect& area, uint8_t background);
  // Moves the cells of source so that its top left lands on (destX, destY).
  void Copy(const Rect& source, int destX, int destY);

  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  // Set by every change; the screen clears it once it has shown the grid.
  bool Changed() const { return changed_; }
  void MarkShown() { changed_ = false; }
  void MarkChanged() { changed_ = true; }

 private:
  static size_t Index(int x, int y) { return static_cast<size_t>(y * kColumns + x); }
  std::array<Cell, kColumns * kRows> cells_{};
  bool changed_ = true;
};

}  // namespace pinorama::platform
