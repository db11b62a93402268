// The magnifying glass under the right mouse button.
#include <algorithm>

#include "console/console.h"

namespace pinorama::console {

namespace {
struct MousePoint {
  int x, y;
};
MousePoint DecodePoint(intptr_t lParam) {
  const auto bits = static_cast<uint32_t>(lParam);
  return {static_cast<int>(bits & 0xFFFF), static_cast<int>((bits >> 16) & 0xFFFF)};
}
}  // namespace

void Console::MagnifyStart(intptr_t lParam) {
  if (Magnifying) return;
  Magnifying = true;
  platform_.CaptureWindowImage(WindowWidth, WindowHeight);
  MagnifierImageHeld = true;
  const MousePoint p = DecodePoint(lParam);
  DrawMagnified(p.x, p.y);
}

void Console::MagnifyTrack(intptr_t lParam) {
  if (!Magnifying) return;
  const MousePoint p = DecodePoint(lParam);
  DrawMagnified(p.x, p.y);
}

void Console::MagnifyStop() {
  Magnifying = false;
  ReleaseMagnifierImage();
  platform_.Invalidate(nullptr, true);
}

void Console::ReleaseMagnifierImage() {
  if (!MagnifierImageHeld) return;
  platform_.ReleaseWindowImage();
  MagnifierImageHeld = false;
}

void Console::DrawMagnified(int x, int y) {
  // The settings can give 0 (the digits 0 and 8); that shows the image as is.
  const int f = std::max(1, MagnifyFactor);
  const int sx = std::max(0, x - x / f);
  const int sy = std::max(0, y - y / f);
  const platform::Rect source{sx, sy, sx + WindowWidth / f, sy + WindowHeight / f};
  const platform::Rect dest{0, 0, WindowWidth, WindowHeight};
  platform_.BeginDraw();
  platform_.DrawStretchedImage(source, dest);
  platform_.EndDraw();
}

}  // namespace pinorama::console
