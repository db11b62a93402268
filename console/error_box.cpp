/*
 * Shows a modal error box drawn in the console's own window, with the layout worked out in
 * character cells. LayOutErrorBox wraps the text, sizes the box, pads every row to the box width
 * and centres the box on the screen. DrawBox turns those cells into pixels through the console's
 * cell size and offset, and paints a border, the rows and the button. RunDrawnErrorBox lays the
 * box out once and draws it. It then takes messages until an OK key, Close or Quit arrives, and
 * paints the same layout again after each Paint.
 */
#include "console/error_box.h"

#include <algorithm>
#include <string_view>

#include "console/console.h"

namespace pinorama::console {

namespace {

using platform::Message;
using platform::Rgb;

// Wrapped lines get kMargin blanks on each side, so text wraps at kMaxBoxWidth - 4 columns.
constexpr int kMaxBoxWidth = ScreenBuffer::Columns - 4;
constexpr int kMargin = 2;  // blank columns either side of the text
// The box adds five rows around the text: the caption, a blank row above and below the text, the
// button row and a blank row after it. A full box is therefore one row short of the screen.
constexpr int kMaxTextRows = ScreenBuffer::Rows - 6;
constexpr std::string_view kButton = "[   OK   ]";

// The colours of a system dialog: a dark blue caption, a grey body, the
// focused button in black on white.
constexpr Rgb kCaptionText{255, 255, 255};
constexpr Rgb kCaptionBack{0, 0, 128};
constexpr Rgb kBodyText{0, 0, 0};
constexpr Rgb kBodyBack{192, 192, 192};
constexpr Rgb kButtonText{0, 0, 0};
constexpr Rgb kButtonBack{255, 255, 255};
constexpr Rgb kBorder{64, 64, 64};

// An empty paragraph still gives one empty line. A word longer than width is cut hard at width.
// For example, "ab cd" at width 4 first takes "ab c". That is too long, so it backs up to the
// blank and gives "ab", then "cd".
std::vector<std::string> WrapText(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The <= lets text ending in a line feed produce a final empty line.
  while (start <= text.size()) {
    const size_t feed = text.find('\n', start);
    std::string_view paragraph(text.data() + start,
                               (feed == std::string::npos ? text.size() : feed) - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    do {
      std::string_view line = paragraph.substr(0, width);
      if (paragraph.size() > width) {
        const size_t blank = line.find_last_of(' ');
        // A blank at index 0 is ignored, because cutting there would give an empty line and the
        // loop would never move on.
        if (blank != std::string_view::npos && blank > 0) line = line.substr(0, blank);
      }
      lines.emplace_back(line);
      paragraph.remove_prefix(line.size());
      while (!paragraph.empty() && paragraph.front() == ' ') paragraph.remove_prefix(1);
    } while (!paragraph.empty());
    if (feed == std::string::npos) break;
    start = feed + 1;
  }
  return lines;
}

std::string Padded(std::string_view text, int width) {
  std::string row(text.substr(0, static_cast<size_t>(width)));
  row.resize(static_cast<size_t>(width), ' ');
  return row;
}

void DrawRun(Console& console, int col, int row, std::string_view text, Rgb fg, Rgb bg) {
  console.Platform().DrawTextRun(col * console.CellWidth + console.CellOffsetX,
                              row * console.CellHeight,
                              reinterpret_cast<const uint8_t*>(text.data()),
                              static_cast<int>(text.size()), fg, bg);
}

void DrawBox(Console& console, const ErrorBoxLayout& layout) {
  platform::Platform& platform = console.Platform();
  platform.BeginDraw();
  const int cw = console.CellWidth, ch = console.CellHeight;
  const int x = layout.left * cw + console.CellOffsetX, y = layout.top * ch;
  platform.FillArea(platform::Rect{x - 2, y - 2, x + layout.width * cw + 2,
                                   y + static_cast<int>(layout.rows.size()) * ch + 2},
                    kBorder);
  for (size_t i = 0; i < layout.rows.size(); ++i) {
    const int row = layout.top + static_cast<int>(i);
    if (i == 0) {
      DrawRun(console, layout.left, row, layout.rows[i], kCaptionText, kCaptionBack);
    } else {
      DrawRun(console, layout.left, row, layout.rows[i], kBodyText, kBodyBack);
    }
  }
  DrawRun(console, layout.left + layout.buttonLeft, layout.top + layout.buttonRow, layout.button,
          kButtonText, kButtonBack);
  platform.EndDraw();
}

}  // namespace

ErrorBoxLayout LayOutErrorBox(const std::string& caption, const std::string& text) {
  std::vector<std::string> lines = WrapText(text, kMaxBoxWidth - 2 * kMargin);
  // Lines beyond kMaxTextRows are dropped without any mark.
  if (lines.size() > static_cast<size_t>(kMaxTextRows)) lines.resize(kMaxTextRows);

  // The caption needs its leading blank plus one blank on the right.
  size_t widest = std::max(caption.size() + 2, kButton.size() + 2 * kMargin);
  for (const std::string& line : lines) widest = std::max(widest, line.size() + 2 * kMargin);
  ErrorBoxLayout layout;
  layout.width = std::min(static_cast<int>(widest), kMaxBoxWidth);

  layout.rows.push_back(Padded(" " + caption, layout.width));
  layout.rows.push_back(Padded("", layout.width));
  for (const std::string& line : lines) {
    layout.rows.push_back(Padded(std::string(kMargin, ' ') + line, layout.width));
  }
  layout.rows.push_back(Padded("", layout.width));
  // The button is drawn over this blank row, which lies after the blank row below the text.
  layout.buttonRow = static_cast<int>(layout.rows.size());
  layout.rows.push_back(Padded("", layout.width));
  layout.rows.push_back(Padded("", layout.width));
  layout.button = std::string(kButton);
  // For example, a box 40 wide with the 10-character button puts it at column 15.
  layout.buttonLeft = (layout.width - static_cast<int>(kButton.size())) / 2;

  layout.left = (ScreenBuffer::Columns - layout.width) / 2;
  // The top is centred on the full row count, including the caption and button rows.
  layout.top = (ScreenBuffer::Rows - static_cast<int>(layout.rows.size())) / 2;
  return layout;
}

bool PressesErrorBoxOk(const Message& message) {
  if (message.message != platform::msg::KeyDown) return false;
  switch (message.wParam) {
    case platform::vk::Return:
    case platform::vk::Space:
    case platform::vk::Escape:
      return true;
    default:
      return false;
  }
}

void RunDrawnErrorBox(Console& console, const std::string& caption, const std::string& text) {
  platform::Platform& platform = console.Platform();
  const ErrorBoxLayout layout = LayOutErrorBox(caption, text);
  DrawBox(console, layout);
  for (;;) {
    Message message;
    if (!platform.TakeMessage(message)) {
      platform.WaitForMessage();
      continue;
    }
    // This is tested before the switch, so the OK keys are never delivered to the window. Other
    // key presses fall through to default and are dropped.
    if (PressesErrorBoxOk(message)) return;
    switch (message.message) {
      case platform::msg::Close:
      case platform::msg::Quit:
        return;
      case platform::msg::SysKeyDown:
        // Alt+F4 closes the window, and with it the box.
        platform.DefaultHandling(message);
        break;
      case platform::msg::Paint:
        // The screen below, then the box over it.
        platform.Deliver(message);
        DrawBox(console, layout);
        break;
      case platform::msg::SetFocus:
      case platform::msg::KillFocus:
      case platform::msg::MouseMove:
      case platform::msg::RightButtonDown:
      case platform::msg::RightButtonUp:
        // Focus and the magnifier work as ever; keys go to the box alone.
        platform.Deliver(message);
        break;
      default:
        break;
    }
  }
}

}  // namespace pinorama::console
