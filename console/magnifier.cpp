// The magnifying glass under the right mouse button.
#include <algorithm>

#include "console/console.h"

namespace pinorama::console {

// The window image is captured once, when the button goes down. Later moves only redraw from that
// image until MagnifyStop releases it.
void Console::MagnifyStart(intptr_t lParam) {
  if (Magnifying) return;
  Magnifying = true;
  platform_.CaptureWindowImage(WindowWidth, WindowHeight);
  MagnifierImageHeld = true;
  DrawMagnified(platform::PointParamX(lParam), platform::PointParamY(lParam));
}

void Console::MagnifyTrack(intptr_t lParam) {
  if (!Magnifying) return;
  DrawMagnified(platform::PointParamX(lParam), platform::PointParamY(lParam));
}

void Console::MagnifyStop() {
  Magnifying = false;
  ReleaseMagnifierImage();
  // The whole window is repainted so that the magnified image gives way to the normal screen.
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
  // The point under the cursor stays put. With f = 2, x = 400 and a window 800 wide, the source
  // runs from 200 to 600. Pixel 400 then maps to (400 - 200) * 2 = 400.
  const int sx = std::max(0, x - x / f);
  const int sy = std::max(0, y - y / f);
  const platform::Rect source{sx, sy, sx + WindowWidth / f, sy + WindowHeight / f};
  const platform::Rect dest{0, 0, WindowWidth, WindowHeight};
  platform_.BeginDraw();
  platform_.DrawStretchedImage(source, dest);
  platform_.EndDraw();
}

}  // namespace pinorama::console
