// The SDL platform's window: its creation and end, size and place, and the
// console font it draws with.
#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/font_lookup.h"
#include "platform/sdl/sdl_platform_impl.h"
#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

constexpr char kNoFontError[] = "no monospace font found: install fonts-dejavu-core";

}  // namespace

// Measures the display the window is on, or display 0 when there is no window or SDL reports a
// negative index. If the bounds query fails, the metrics keep their defaults.
SystemMetrics SdlPlatform::DisplayMetrics() {
  SystemMetrics metrics;
  int display = 0;
  if (res_) display = std::max(0, SDL_GetWindowDisplayIndex(res_->window.get()));
  SDL_Rect bounds{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(display, &bounds) == 0) {
    metrics.screenWidth = bounds.w;
    metrics.screenHeight = bounds.h;
  }
  return metrics;
}

// A null request switches back to the stock font. The same request as the open console font reuses
// that font. Otherwise the old console font is dropped before the new one is tried, so a failure
// leaves the stock font in use.
bool SdlPlatform::SelectConsoleFont(const FontRequest* request) {
  if (request == nullptr) {
    usingConsoleFont_ = false;
    return LoadStockFont();
  }
  if (consoleFont_ && consoleRequest_ == *request) {
    usingConsoleFont_ = true;
    return true;
  }
  usingConsoleFont_ = false;
  consoleFont_.reset();
  consoleRequest_.reset();
  // The console atlas goes together with the console font it belongs with.
  if (res_) res_->consoleAtlas.reset();

  const std::string family = Windows1252ToUtf8(request->face);
  // Weights of 600 and above count as bold: 700 is bold, 400 is not.
  const bool bold = request->weight >= 600;
  const std::optional<FontChoice> choice = ChooseMonospaceFace(family, bold);
  if (!choice) {
    lastError_ = kNoFontError;
    LoadStockFont();
    return false;
  }
  // A substituted family is reported only once. insert's second is false when the family is
  // already in warnedFaces_.
  if (choice->substituted && warnedFaces_.insert(family).second) {
    std::cerr << "pinorama: font \"" << family << "\" "
              << (choice->requestedIsProportional ? "is not monospaced" : "not found")
              << "; using \"" << choice->face.family << "\"\n";
  }
  std::string error;
  consoleFont_ = CellFont::Open(choice->face, request->height, request->width, bold, error);
  if (!consoleFont_) {
    lastError_ = error;
    LoadStockFont();
    return false;
  }
  // The request is stored only after its font opened, so the reuse check above never matches a
  // request that failed.
  consoleRequest_ = *request;
  usingConsoleFont_ = true;
  return true;
}

FontMetrics SdlPlatform::CurrentFontMetrics() {
  const CellFont* font = CurrentFont();
  return font != nullptr ? font->Metrics() : FontMetrics{};
}

bool SdlPlatform::OpenWindow(const std::string& title, int width, int height) {
  if (res_) {
    lastError_ = "the window already exists";
    return false;
  }
  // A window needs some font. The console font is used if one is selected, otherwise the stock
  // font is loaded here.
  if (CurrentFont() == nullptr && !LoadStockFont()) {
    lastError_ = kNoFontError;
    return false;
  }
  const SystemMetrics metrics = DisplayMetrics();
  MinMaxInfo proposed;
  proposed.maxSize = Point{metrics.screenWidth, metrics.screenHeight};
  proposed.maxPosition = Point{0, 0};
  proposed.minTrackSize = Point{112, 1};
  proposed.maxTrackSize = Point{metrics.screenWidth + 12, metrics.screenHeight + 12};
  const MinMaxInfo info = AskSizeLimits(proposed);
  // The limits AskSizeLimits returns are made usable for clamp. The minimum is at least 1. The
  // maximum is raised to the minimum when smaller, e.g. min 112 and max 80 gives max 112, and a
  // width of 50 becomes 112.
  const Point minSize{std::max(1, info.minTrackSize.x), std::max(1, info.minTrackSize.y)};
  const Point maxSize{std::max(minSize.x, info.maxTrackSize.x),
                      std::max(minSize.y, info.maxTrackSize.y)};
  width = std::clamp(width, minSize.x, maxSize.x);
  height = std::clamp(height, minSize.y, maxSize.y);

  // The window is created hidden; ShowConsoleWindow shows it.
  auto res = std::make_unique<WindowResources>();
  res->window.reset(SDL_CreateWindow(Windows1252ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, width, height,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
  // res is still local here, so Fail leaves res_ empty and the partly built resources are freed
  // when res goes out of scope.
  if (!res->window) return Fail("cannot create the window");
  SDL_SetWindowMinimumSize(res->window.get(), minSize.x, minSize.y);
  SDL_SetWindowMaximumSize(res->window.get(), maxSize.x, maxSize.y);
  minSize_ = minSize;
  maxSize_ = maxSize;
  // The maximized rectangle is maxPosition plus the clamped maxSize. For example, position (0,0)
  // and size 1920x1080 within the limits gives {0,0,1920,1080}.
  maximized_ = Rect{info.maxPosition.x, info.maxPosition.y,
                    info.maxPosition.x + std::clamp(info.maxSize.x, minSize.x, maxSize.x),
                    info.maxPosition.y + std::clamp(info.maxSize.y, minSize.y, maxSize.y)};
  res->width = width;
  res->height = height;
  res->image = NewImage(width, height);
  if (!res->image) return Fail("cannot create the window image");
  // The surface the image is shown through; made again when the size changes.
  if (SDL_GetWindowSurface(res->window.get()) == nullptr) {
    return Fail("cannot draw in the window");
  }
  // res_ takes the resources before SendCreate. A failed SendCreate leaves its reason in
  // lastError_, and DestroyResources removes the resources again.
  windowId_ = SDL_GetWindowID(res->window.get());
  res_ = std::move(res);
  focused_ = false;

  if (!SendCreate(lastError_)) {
    DestroyResources();
    return false;
  }
  // Text input starts only for a window that opened fully. DestroyResources stops it.
  SDL_StartTextInput();
  return true;
}

void SdlPlatform::ShowConsoleWindow(bool maximized) {
  if (!res_) return;
  // With no window manager nobody maximizes: take the maximized place and
  // size beforehand.
  if (maximized) {
    SDL_SetWindowPosition(res_->window.get(), maximized_.left, maximized_.top);
    SDL_SetWindowSize(res_->window.get(), maximized_.Width(), maximized_.Height());
  }
  SDL_ShowWindow(res_->window.get());
  if (maximized) SDL_MaximizeWindow(res_->window.get());
  SDL_RaiseWindow(res_->window.get());
  // Once the window is shown, the whole of it is redrawn and presented.
  Invalidate(nullptr, true);
  needsPresent_ = true;
  showWhole_ = true;
}

void SdlPlatform::SetWindowTitle(const std::string& title) {
  if (res_) SDL_SetWindowTitle(res_->window.get(), Windows1252ToUtf8(title).c_str());
}

void SdlPlatform::CloseConsoleWindow() {
  // destroying_ makes a CloseConsoleWindow reached while SendDestroy runs return at once.
  if (!res_ || destroying_) return;
  destroying_ = true;
  SendDestroy();
  DestroyResources();
  destroying_ = false;
}

// The outer frame adds the border sizes, or none when SDL cannot report them. Position (100,50),
// size 640x480, top border 30 and 1 on each other side give {99,20,741,531}.
Rect SdlPlatform::WindowFrame() {
  if (!res_) return Rect{};
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(res_->window.get(), &x, &y);
  SDL_GetWindowSize(res_->window.get(), &w, &h);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(res_->window.get(), &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  return Rect{x - left, y - top, x + w + right, y + h + bottom};
}

Rect SdlPlatform::ClientRect() {
  if (!res_) return Rect{};
  // The client size is the one stored with the resources, not asked of SDL.
  return Rect{0, 0, res_->width, res_->height};
}

// Always false, so callers can return it directly.
bool SdlPlatform::Fail(const std::string& what) {
  lastError_ = what + ": " + SDL_GetError();
  DestroyResources();
  return false;
}

// Brings every per-window field back to its starting value. With no window it only resets them.
void SdlPlatform::DestroyResources() {
  if (res_) SDL_StopTextInput();
  res_.reset();
  windowId_ = 0;
  focused_ = false;
  caretExists_ = false;
  caretShown_ = false;
  needsPresent_ = false;
  changed_ = shownCaret_ = SDL_Rect{};
  showWhole_ = true;
  pendingMotion_.reset();
}

// The stock font is opened once, at height 16, and kept; later calls return true at once.
bool SdlPlatform::LoadStockFont() {
  if (!stockFont_) {
    const std::optional<FontChoice> choice = ChooseMonospaceFace("monospace", false);
    if (!choice) {
      lastError_ = kNoFontError;
      return false;
    }
    std::string error;
    stockFont_ = CellFont::Open(choice->face, 16, 0, false, error);
    if (!stockFont_) {
      lastError_ = error;
      return false;
    }
  }
  return true;
}

// The console font wins when it is selected and open. Otherwise the stock font is used, or nullptr
// when neither is loaded.
const CellFont* SdlPlatform::CurrentFont() const {
  if (usingConsoleFont_ && consoleFont_) return &*consoleFont_;
  return stockFont_ ? &*stockFont_ : nullptr;
}

}  // namespace pinorama::platform
