#include "platform/web/web_platform.h"

#include <algorithm>
#include <iostream>

#include "platform/console_colours.h"
#include "platform/web/web_platform_impl.h"
#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

// Pixels to cells, for areas the console gives in pixels: a cell counts
// when most of it is inside (the error box's 2-pixel frame is no cell).
int NearestCell(int pixels, int cell) {
  return pixels >= 0 ? (pixels + cell / 2) / cell : -((-pixels + cell / 2) / cell);
}

Rect CellArea(const Rect& pixels) {
  return Rect{NearestCell(pixels.left, WebPlatform::kCellWidth),
              NearestCell(pixels.top, WebPlatform::kCellHeight),
              NearestCell(pixels.right, WebPlatform::kCellWidth),
              NearestCell(pixels.bottom, WebPlatform::kCellHeight)};
}

}  // namespace

std::unique_ptr<Platform> CreateWebPlatform(std::string& /*error*/) {
  return std::make_unique<WebPlatform>();
}

WebPlatform::WebPlatform() : commands_(*this, std::cerr) {}

WebPlatform::~WebPlatform() {
  StopTone();
  StopSpan();
}

SystemMetrics WebPlatform::DisplayMetrics() {
  SystemMetrics metrics;
  metrics.screenWidth = CellGrid::kColumns * kCellWidth;
  metrics.screenHeight = CellGrid::kRows * kCellHeight;
  return metrics;
}

bool WebPlatform::SelectConsoleFont(const FontRequest* request) {
  // The page scales the text to fit: only the face and the weight count.
  if (request == nullptr) {
    pinorama_page_set_font("", 400);
  } else {
    pinorama_page_set_font(Windows1252ToUtf8(request->face).c_str(),
                           std::clamp(request->weight, 1, 1000));
  }
  return true;
}

FontMetrics WebPlatform::CurrentFontMetrics() {
  FontMetrics metrics;
  metrics.height = kCellHeight;
  metrics.ascent = kCellHeight - 3;
  metrics.aveCharWidth = kCellWidth;
  metrics.maxCharWidth = kCellWidth;
  return metrics;
}

bool WebPlatform::OpenWindow(const std::string& title, int /*width*/, int /*height*/) {
  const SystemMetrics metrics = DisplayMetrics();
  const auto startBlank = [this] {
    grid_ = CellGrid{};
    shownRows_.Forget();
  };
  if (!OpenScreenWindow(Point{metrics.screenWidth, metrics.screenHeight}, windowOpen_, startBlank,
                        lastError_)) {
    return false;
  }
  pinorama_page_open(Windows1252ToUtf8(title).c_str());
  return true;
}

void WebPlatform::SetWindowTitle(const std::string& title) {
  pinorama_page_set_title(Windows1252ToUtf8(title).c_str());
}

void WebPlatform::ShowConsoleWindow(bool /*maximized*/) {
  if (!windowOpen_) return;
  Invalidate(nullptr, true);
  // The page gives the game area the focus as it starts; the page's own
  // focus events follow if the player moves it.
  focused_ = true;
  Post(Message{msg::SetFocus, 0, 0});
}

void WebPlatform::CloseConsoleWindow() {
  if (!windowOpen_) return;
  windowOpen_ = false;
  SendDestroy();
  caretExists_ = caretShown_ = false;
  pinorama_page_close();
}

Rect WebPlatform::ClientRect() {
  if (!windowOpen_) return Rect{};
  return Rect{0, 0, CellGrid::kColumns * kCellWidth, CellGrid::kRows * kCellHeight};
}

void WebPlatform::DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                              Rgb background) {
  if (!windowOpen_) return;
  grid_.DrawText(NearestCell(x, kCellWidth), NearestCell(y, kCellHeight), bytes, count,
                 ConsoleColourOf(text), ConsoleColourOf(background));
}

void WebPlatform::FillArea(const Rect& rect, Rgb colour) {
  if (!windowOpen_) return;
  grid_.Fill(CellArea(rect), ConsoleColourOf(colour));
}

void WebPlatform::CopyPixels(const Rect& source, int destX, int destY) {
  if (!windowOpen_) return;
  grid_.Copy(CellArea(source), NearestCell(destX, kCellWidth), NearestCell(destY, kCellHeight));
}

void WebPlatform::DrawStretchedImage(const Rect& source, const Rect& /*dest*/) {
  if (!windowOpen_) return;
  // The destination is always the whole window: the page scales the game
  // area so that the source fills it.
  pinorama_page_magnify(1, source.left, source.top, source.Width(), source.Height());
}

void WebPlatform::ReleaseWindowImage() { pinorama_page_magnify(0, 0, 0, 0, 0); }

void WebPlatform::Present() {
  if (!windowOpen_) return;
  for (const int row : shownRows_.TakeChanged(grid_)) {
    pinorama_page_set_row(row, RowHtml(grid_, row).c_str());
  }
  std::optional<Point> caret;
  if (caretShown_ && focused_) {
    caret = Point{caret_.x / kCellWidth, caret_.y / kCellHeight};
  }
  if (caret != caretShownAt_) {
    caretShownAt_ = caret;
    pinorama_page_set_caret(caret ? 1 : 0, caret ? caret->x : 0, caret ? caret->y : 0);
  }
}

}  // namespace pinorama::platform
