// Console start-up, the window and its procedure.
#include "console/console.h"

#include <algorithm>
#include <iostream>

#include "console/comfort_settings.h"

namespace pinorama::console {

using platform::Message;

namespace {
constexpr size_t kTitleLimit = 79;
}

// The streams are built on buffers that call back into this object; the buffers are declared
// first, so they exist before the streams use them.
Console::Console(platform::Platform& platform)
    : platform_(platform),
      outputBuffer_(*this),
      inputBuffer_(*this),
      output_(&outputBuffer_),
      input_(&inputBuffer_) {
  // unitbuf flushes after every output operation, so text reaches the screen without an explicit
  // flush.
  output_.setf(std::ios::unitbuf);
  // The title is the first 79 characters of the program's path.
  WindowTitle = platform_.ModulePath().substr(0, kTitleLimit);
  ColourMap = IdentityColourMap();
}

Console::~Console() {
  // The platform may still be playing the tone buffer or calling back into
  // this object: stop both before the members go.
  StopTone();
  ReleaseMagnifierImage();
  // Once the window is handed over, the procedure is left as it is.
  if (!HandedOver) platform_.SetWindowProcedure(nullptr);
}

void Console::ConsoleStart() {
  // Once the window exists, a second call does nothing, so the settings are read only once.
  if (WindowCreated) return;
  const std::unique_ptr<platform::SettingsProfile> settingsFile = platform_.OpenSettings();
  const DisplaySettings settings = ReadDisplaySettings(*settingsFile, ColourMap, SkipFontSettings);
  Sound = ReadComfortSettings(*settingsFile);
  platform_.ApplySoundSettings(Sound);
  TextAttribute = settings.TextAttribute;
  ColourMap = settings.ColourMap;
  ScrollByBlit = settings.ScrollByBlit;
  Braille.BrailleMode = settings.BrailleMode;
  MagnifyFactor = settings.MagnifyFactor;
  StartMaximized = settings.StartMaximized;

  HasConsoleFont = settings.ConsoleFont.has_value() &&
                   platform_.SelectConsoleFont(&*settings.ConsoleFont);
  // Without a configured font, or when the platform refuses it, the default font is selected by
  // passing nullptr.
  if (!HasConsoleFont) platform_.SelectConsoleFont(nullptr);

  const platform::FontMetrics tm = platform_.CurrentFontMetrics();
  const platform::SystemMetrics sys = platform_.DisplayMetrics();
  // Example: frameX 4 and a widest character of 8 pixels give 2*4 + 80*8 = 648, the default
  // WindowWidth.
  WindowWidth = 2 * sys.frameX + ScreenBuffer::Columns * tm.maxCharWidth;
  WindowHeight = 2 * sys.frameY + ScreenBuffer::Rows * (tm.height + tm.externalLeading) +
                 sys.caption;
  CellOffsetX = tm.overhang;

  // The procedure is installed before OpenWindow, so messages sent while the window opens, such as
  // Create, reach this object; on failure it is removed again and HandedOver stops the destructor
  // from clearing it twice.
  platform_.SetWindowProcedure(this);
  HandedOver = false;
  if (!platform_.OpenWindow(WindowTitle, WindowWidth, WindowHeight)) {
    platform_.SetWindowProcedure(nullptr);
    HandedOver = true;
    std::cerr << "pinorama: cannot open the game window: " << platform_.LastError() << '\n';
    throw ProgramExit{kExitNoWindow};
  }
  platform_.ShowConsoleWindow(StartMaximized);
  platform_.RepaintNow();
  // ChordsPossible is set before the mode from the settings is applied, so that mode is refused,
  // with the off tone, where key releases are not reported.
  Braille.ChordsPossible = platform_.ReportsKeyReleases();
  Braille.SetBrailleMode(Braille.BrailleMode);
}

void Console::WaitMs(uint16_t milliseconds) {
  // Messages that arrive during the sleep are handled only after it ends.
  platform_.SleepMs(milliseconds);
  PumpMessages();
}

intptr_t Console::HandleMessage(const Message& message) {
  const auto vk = static_cast<uint8_t>(message.wParam & 0xFF);
  switch (message.message) {
    case platform::msg::Create:
      OnCreate();
      return 0;
    case platform::msg::Destroy:
      OnDestroy();
      return 0;
    case platform::msg::SetFocus:
      OnSetFocus();
      return 0;
    case platform::msg::KillFocus:
      OnKillFocus();
      return 0;
    case platform::msg::Paint:
      OnPaint();
      return 0;
    case platform::msg::Close:
      // ConsoleClose is declared [[noreturn]], so control never falls into the next case.
      ConsoleClose();
    case platform::msg::GetMinMaxInfo:
      // The platform hands a MinMaxInfo record in lParam, as Windows does.
      OnGetMinMaxInfo(*reinterpret_cast<platform::MinMaxInfo*>(message.lParam));
      return 0;
    case platform::msg::KeyDown:
      return TranslateKeyDown(vk) ? 0 : platform_.DefaultHandling(message);
    case platform::msg::KeyUp:
      return TranslateKeyUp(vk) ? 0 : platform_.DefaultHandling(message);
    case platform::msg::Char:
      QueueTypedChar(vk);
      return 0;
    case platform::msg::SysKeyDown:
      // For system keys, all are translated only when Ctrl+Break does not end the program;
      // otherwise only Left and Right are, and the rest get default handling.
      if (!CtrlBreakEndsProgram || vk == platform::vk::Left || vk == platform::vk::Right) {
        return TranslateKeyDown(vk) ? 0 : platform_.DefaultHandling(message);
      }
      return platform_.DefaultHandling(message);
    case platform::msg::Timer:
      // Handled, although the console starts no timer of its own.
      return 0;
    case platform::msg::MouseMove:
      MagnifyTrack(message.lParam);
      return 0;
    case platform::msg::RightButtonDown:
      MagnifyStart(message.lParam);
      return 0;
    case platform::msg::RightButtonUp:
      MagnifyStop();
      return 0;
    default:
      return platform_.DefaultHandling(message);
  }
}

void Console::OnCreate() {
  WindowCreated = true;
  // The planes are filled with spaces in the current attribute, and the text window covers the
  // whole screen.
  const size_t cells = static_cast<size_t>(ScreenBuffer::Columns * ScreenBuffer::Rows);
  Screen.CharPlane.assign(cells, ' ');
  Screen.AttrPlane.assign(cells, TextAttribute);
  Screen.TextWindow = TextRect{0, 0, ScreenBuffer::Columns - 1, ScreenBuffer::Rows - 1};
}

void Console::OnDestroy() {
  Screen.CharPlane.clear();
  Screen.AttrPlane.clear();
  Screen.CursorX = 0;
  Screen.CursorY = 0;
  // WindowCreated is cleared after quitting is posted, so a later ConsoleStart would open a new
  // window.
  platform_.PostQuit(kExitNormal);
  WindowCreated = false;
}

void Console::OnPaint() {
  InPaint = true;
  const platform::Rect area = platform_.BeginRepaint();
  // Painting waits until OnGetMinMaxInfo has set the cell size and the planes exist.
  if (CellWidth > 0 && CellHeight > 0 && !Screen.CharPlane.empty()) {
    const int firstCol = std::max(0, area.left / CellWidth);
    // The pixel area becomes a column range with the end rounded up: with 8-pixel cells, left 10
    // and right 30 give columns 1 to 3.
    const int endCol = std::min(ScreenBuffer::Columns, (area.right + CellWidth - 1) / CellWidth);
    const int firstRow = std::max(0, area.top / CellHeight);
    const int endRow = std::min(ScreenBuffer::Rows, (area.bottom + CellHeight - 1) / CellHeight);
    const TextRect& w = Screen.TextWindow;
    for (int row = firstRow; row < endRow; ++row) {
      // Columns and rows are passed relative to the text window's origin.
      PaintRow(firstCol - w.Left, endCol - w.Left, row - w.Top);
    }
  }
  platform_.EndRepaint();
  InPaint = false;
}

void Console::OnGetMinMaxInfo(platform::MinMaxInfo& info) {
  const platform::FontMetrics tm = platform_.CurrentFontMetrics();
  // Cells use the average character width, while ConsoleStart sized the window by the widest
  // character.
  CellWidth = tm.aveCharWidth;
  CellHeight = tm.height + tm.externalLeading;
  CellAscent = tm.ascent;
  const platform::SystemMetrics sys = platform_.DisplayMetrics();
  const int maxWidth =
      std::min(ScreenBuffer::Columns * CellWidth, sys.screenWidth) + 2 * sys.frameX;
  const int maxHeight =
      std::min(sys.caption + ScreenBuffer::Rows * CellHeight, sys.screenHeight) + 2 * sys.frameY;
  info.maxSize = {maxWidth, maxHeight};
  info.maxTrackSize = {maxWidth, maxHeight};
  // The window can shrink only to 16 columns by 4 rows of cells.
  info.minTrackSize = {2 * sys.frameX + 16 * CellWidth,
                       2 * sys.frameY + 4 * CellHeight + sys.caption};
}

void Console::OnSetFocus() {
  HasFocus = true;
  // The caret is shown only while a key is awaited; codes 222 and 223 tell the program about focus
  // changes when ReportFocusChanges is set.
  if (WaitingForKey) ShowCursorCaret();
  if (ReportFocusChanges) QueueKey(222);
}

void Console::OnKillFocus() {
  if (WaitingForKey) HideCursorCaret();
  HasFocus = false;
  if (ReportFocusChanges) QueueKey(223);
}

void Console::ShowCursorCaret() {
  const TextRect& w = Screen.TextWindow;
  platform_.CreateCaretBar(CellWidth, 2);
  // The caret is a bar 2 pixels tall on the baseline of the cursor's cell, in window coordinates
  // reached by adding the text window's origin.
  platform_.MoveCaret((w.Left + Screen.CursorX) * CellWidth,
                      (w.Top + Screen.CursorY) * CellHeight + CellAscent);
  platform_.ShowCaretBar();
}

void Console::HideCursorCaret() { platform_.DestroyCaretBar(); }

}  // namespace pinorama::console
