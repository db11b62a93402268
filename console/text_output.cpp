// The screen buffer: cursor, control bytes, lazy wrap, scrolling, and
// drawing only what changed, as runs of equal attribute.
#include <algorithm>

#include "console/console.h"

namespace pinorama::console {

using platform::Rect;

// Indexed by a ColourMap entry from 0 to 15. ColourRgb returns black for any mapped value above
// 15, so this table is never read past its end.
const std::array<platform::Rgb, 16> BaseColours{{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {142, 0, 142},   {68, 34, 34},    {192, 192, 192},
    {128, 128, 128}, {128, 128, 255}, {128, 255, 128}, {128, 255, 255},
    {255, 128, 128}, {255, 128, 255}, {255, 255, 0},   {255, 255, 255},
}};

// Returns the whole ScreenBuffer::Columns-wide row y of the character plane, ignoring the text
// window. Before the planes exist it returns an empty string, and y must name a row of the plane.
std::string ScreenBuffer::RowText(int y) const {
  if (CharPlane.empty()) return {};
  auto begin = CharPlane.begin() + y * Columns;
  return std::string(begin, begin + Columns);
}

// Only the low four bits of index choose a ColourMap entry: index 0x4A reads ColourMap[10].
// PaintRow passes attr & 15 for the foreground and attr >> 4 for the background.
platform::Rgb Console::ColourRgb(int index) const {
  const uint8_t mapped = ColourMap[static_cast<size_t>(index & 15)];
  if (mapped > 15) return platform::Rgb{0, 0, 0};
  return BaseColours[mapped];
}

// Blanks only the cells inside TextWindow with the current TextAttribute, so cells outside the
// window keep their contents. The whole client area is then invalidated and repainted at once, not
// row by row.
void Console::ClearScreen() {
  ConsoleStart();
  const TextRect& w = Screen.TextWindow;
  for (int y = w.Top; y <= w.Bottom; ++y) {
    for (int x = w.Left; x <= w.Right; ++x) {
      const auto at = static_cast<size_t>(y * ScreenBuffer::Columns + x);
      Screen.CharPlane[at] = ' ';
      Screen.AttrPlane[at] = TextAttribute;
    }
  }
  // The cursor is relative to the window: PutChars and NextLine add w.Left and w.Top when they
  // address the planes.
  Screen.CursorX = 0;
  Screen.CursorY = 0;
  platform_.Invalidate(nullptr, false);
  platform_.RepaintNow();
}

void Console::PutChar(uint8_t byte) { PutChars(&byte, 1); }

// spanStart..spanEnd are the changed columns of the cursor's row, so each row is painted once: by
// NextLine when the cursor moves down, and at the end for the row the cursor is left on. From
// column 3, writing two letters sets spanEnd to 5 and paints columns 3 and 4.
void Console::PutChars(const uint8_t* bytes, uint16_t count) {
  ConsoleStart();
  const TextRect& w = Screen.TextWindow;
  const int width = w.Right - w.Left + 1;
  int spanStart = Screen.CursorX;
  int spanEnd = Screen.CursorX;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    switch (b) {
      case 7:
        platform_.Beep(0);
        break;
      case 8:
        // Backspace never moves back across the row start. It widens the span to the left so the
        // blanked cell is painted.
        if (Screen.CursorX > 0) {
          --Screen.CursorX;
          const auto at = static_cast<size_t>((w.Top + Screen.CursorY) * ScreenBuffer::Columns +
                                              w.Left + Screen.CursorX);
          Screen.CharPlane[at] = ' ';
          Screen.AttrPlane[at] = TextAttribute;
          spanStart = std::min(spanStart, Screen.CursorX);
        }
        break;
      // A line feed also returns to column 0; a carriage return only returns.
      case 10:
        NextLine(spanStart, spanEnd);
        Screen.CursorX = 0;
        break;
      case 13:
        Screen.CursorX = 0;
        break;
      default:
        if (b < 32) break;  // other control bytes mean nothing here
        // The wrap is lazy: a character in the last column leaves CursorX equal to width, and the
        // row advances only when the next printable byte comes. So a line exactly width long
        // followed by CR LF leaves no empty row.
        if (Screen.CursorX == width) {
          Screen.CursorX = 0;
          NextLine(spanStart, spanEnd);
        }
        {
          const auto at = static_cast<size_t>((w.Top + Screen.CursorY) * ScreenBuffer::Columns +
                                              w.Left + Screen.CursorX);
          Screen.CharPlane[at] = b;
          Screen.AttrPlane[at] = TextAttribute;
        }
        ++Screen.CursorX;
        spanEnd = std::max(spanEnd, Screen.CursorX);
        break;
    }
  }
  PaintRow(spanStart, spanEnd, Screen.CursorY);
}

// Paints the finished row's span and resets it to 0..0. On the bottom row it scrolls the window's
// cells up one row in both planes and blanks the new last row with TextAttribute.
void Console::NextLine(int& spanStart, int& spanEnd) {
  PaintRow(spanStart, spanEnd, Screen.CursorY);
  spanStart = spanEnd = 0;
  const TextRect& w = Screen.TextWindow;
  const int height = w.Bottom - w.Top + 1;
  const int width = w.Right - w.Left + 1;
  ++Screen.CursorY;
  if (Screen.CursorY < height) return;

  Screen.CursorY = height - 1;
  for (int r = w.Top; r < w.Bottom; ++r) {
    const auto to = static_cast<size_t>(r * ScreenBuffer::Columns + w.Left);
    const auto from = to + ScreenBuffer::Columns;
    std::copy_n(Screen.CharPlane.begin() + static_cast<std::ptrdiff_t>(from), width,
                Screen.CharPlane.begin() + static_cast<std::ptrdiff_t>(to));
    std::copy_n(Screen.AttrPlane.begin() + static_cast<std::ptrdiff_t>(from), width,
                Screen.AttrPlane.begin() + static_cast<std::ptrdiff_t>(to));
  }
  const auto last = static_cast<std::ptrdiff_t>(w.Bottom * ScreenBuffer::Columns + w.Left);
  std::fill_n(Screen.CharPlane.begin() + last, width, uint8_t{' '});
  std::fill_n(Screen.AttrPlane.begin() + last, width, TextAttribute);

  // Pixels are copied only when ScrollByBlit is set, the window has focus and its frame ends more
  // than 32 pixels above the display's bottom. Otherwise the whole window is redrawn from the
  // planes.
  const bool blit = ScrollByBlit && platform_.WindowHasFocus() &&
                    platform_.WindowFrame().bottom <
                        platform_.DisplayMetrics().screenHeight - 32;
  if (blit) {
    // Inside a paint pass that pass is reused; outside it, a draw is opened and closed here, as in
    // PaintRow.
    if (!InPaint) platform_.BeginDraw();
    // The source covers rows Top+1..Bottom and lands one cell higher. With Top 0, height 25 and
    // CellHeight 16 it spans y 16..400 and is copied to y 0.
    const Rect source{w.Left * CellWidth, (w.Top + 1) * CellHeight,
                      w.Left * CellWidth + width * CellWidth,
                      (w.Top + 1) * CellHeight + (height - 1) * CellHeight};
    platform_.CopyPixels(source, w.Left * CellWidth, w.Top * CellHeight);
    const Rect lastRow{w.Left * CellWidth, w.Bottom * CellHeight,
                       w.Left * CellWidth + width * CellWidth, (w.Bottom + 1) * CellHeight};
    platform_.FillArea(lastRow, ColourRgb(TextAttribute >> 4));
    if (!InPaint) platform_.EndDraw();
  } else {
    platform_.Invalidate(nullptr, false);
  }
  platform_.RepaintNow();
}

// Draws the window-relative columns startCol..endCol-1 of a window row, clamped to the window, as
// runs of equal attribute with one DrawTextRun each. Attributes 07 07 1F give runs of 2 and 1, and
// an empty span draws nothing.
void Console::PaintRow(int startCol, int endCol, int row) {
  if (endCol <= startCol) return;
  if (Screen.CharPlane.empty()) return;
  const TextRect& w = Screen.TextWindow;
  const int first = std::max(startCol + w.Left, w.Left);
  const int end = std::min(endCol + w.Left, w.Right + 1);
  const int y = row + w.Top;
  if (end <= first || y < w.Top || y > w.Bottom) return;
  if (!InPaint) platform_.BeginDraw();
  int col = first;
  while (col < end) {
    const uint8_t attr = Screen.AttrAt(col, y);
    int runEnd = col + 1;
    while (runEnd < end && Screen.AttrAt(runEnd, y) == attr) ++runEnd;
    platform_.DrawTextRun(col * CellWidth + CellOffsetX, y * CellHeight,
                          &Screen.CharPlane[static_cast<size_t>(y * ScreenBuffer::Columns + col)],
                          runEnd - col, ColourRgb(attr & 15), ColourRgb(attr >> 4));
    col = runEnd;
  }
  if (!InPaint) platform_.EndDraw();
}

}  // namespace pinorama::console
