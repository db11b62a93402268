// The SDL platform's drawing: text, fills and copies into the window image,
// the magnifier's snapshot, the caret, and showing the image on screen.
#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cstdint>

#include "platform/sdl/sdl_platform_impl.h"

namespace pinorama::platform {

void SdlPlatform::Invalidate(const Rect* rect, bool erase) {
  if (erase) eraseOnPaint_ = true;
  MessageQueuePlatform::Invalidate(rect, erase);
}

Rect SdlPlatform::BeginRepaint() {
  const Rect area = MessageQueuePlatform::BeginRepaint();
  if (eraseOnPaint_) {
    eraseOnPaint_ = false;
    FillArea(area, Rgb{0, 0, 0});
  }
  return area;
}

void SdlPlatform::DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                              Rgb background) {
  if (!res_ || bytes == nullptr || count <= 0) return;
  const CellFont* font = CurrentFont();
  if (font == nullptr) return;
  const int cellW = font->CellWidth();
  const int cellH = font->CellHeight();
  SDL_Surface* image = res_->image.get();
  FillImage(image, SDL_Rect{x, y, cellW * count, cellH}, background);
  needsPresent_ = true;
  const std::bitset<256>* inked = nullptr;
  SDL_Surface* atlas = CurrentAtlas(&inked);
  if (atlas == nullptr) return;
  SDL_SetSurfaceColorMod(atlas, text.r, text.g, text.b);
  for (int i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (!inked->test(byte)) continue;
    SDL_Rect source{(byte % 16) * cellW, (byte / 16) * cellH, cellW, cellH};
    SDL_Rect dest{x + i * cellW, y, cellW, cellH};
    SDL_BlitSurface(atlas, &source, image, &dest);
  }
}

void SdlPlatform::FillArea(const Rect& rect, Rgb colour) {
  if (!res_ || rect.Empty()) return;
  FillImage(res_->image.get(), ToSdl(rect), colour);
  needsPresent_ = true;
}

void SdlPlatform::CopyPixels(const Rect& source, int destX, int destY) {
  if (!res_ || source.Empty()) return;
  MovePixels(res_->image.get(), ToSdl(source), destX, destY);
  needsPresent_ = true;
}

void SdlPlatform::CaptureWindowImage(int width, int height) {
  if (!res_ || width <= 0 || height <= 0) return;
  res_->snapshot = NewImage(width, height);
  if (!res_->snapshot) return;
  SDL_Rect area{0, 0, std::min(width, res_->width), std::min(height, res_->height)};
  SDL_Rect to = area;
  SDL_BlitSurface(res_->image.get(), &area, res_->snapshot.get(), &to);
}

void SdlPlatform::DrawStretchedImage(const Rect& source, const Rect& dest) {
  if (!res_ || !res_->snapshot || source.Empty() || dest.Empty()) return;
  SDL_Rect from = ToSdl(source);
  SDL_Rect to = ToSdl(dest);
  // Nearest pixel, as the magnifier shows each pixel as a block.
  SDL_BlitScaled(res_->snapshot.get(), &from, res_->image.get(), &to);
  needsPresent_ = true;
}

void SdlPlatform::ReleaseWindowImage() {
  if (res_) res_->snapshot.reset();
}

void SdlPlatform::CreateCaretBar(int width, int height) {
  caret_ = Rect{caret_.left, caret_.top, caret_.left + std::max(0, width),
                caret_.top + std::max(0, height)};
  caretExists_ = true;
  caretShown_ = false;
}

void SdlPlatform::MoveCaret(int x, int y) {
  caret_ = Rect{x, y, x + caret_.Width(), y + caret_.Height()};
  if (caretShown_) needsPresent_ = true;
}

void SdlPlatform::ShowCaretBar() {
  if (!caretExists_) return;
  caretShown_ = true;
  needsPresent_ = true;
}

void SdlPlatform::DestroyCaretBar() {
  if (caretShown_) needsPresent_ = true;
  caretExists_ = false;
  caretShown_ = false;
}

SDL_Surface* SdlPlatform::CurrentAtlas(const std::bitset<256>** inked) {
  const bool console = usingConsoleFont_ && consoleFont_;
  SurfacePtr& atlas = console ? res_->consoleAtlas : res_->stockAtlas;
  std::bitset<256>& ink = console ? res_->consoleInk : res_->stockInk;
  if (!atlas) {
    atlas = CurrentFont()->RenderAtlas(ink);
    if (!atlas) return nullptr;
    SDL_SetSurfaceBlendMode(atlas.get(), SDL_BLENDMODE_BLEND);
  }
  *inked = &ink;
  return atlas.get();
}

void SdlPlatform::PresentIfNeeded() {
  if (needsPresent_) Present();
}

// Shows the window image, with the caret over it.
void SdlPlatform::Present() {
  needsPresent_ = false;
  if (!res_) return;
  // Made anew by SDL when the window's size has changed.
  SDL_Surface* screen = SDL_GetWindowSurface(res_->window.get());
  if (screen == nullptr) return;
  SDL_Surface* image = res_->image.get();
  SDL_Rect caret{};
  bool showCaret = false;
  if (caretShown_) {
    const SDL_Rect wanted = ToSdl(caret_);
    const SDL_Rect bounds{0, 0, res_->width, res_->height};
    showCaret = SDL_IntersectRect(&wanted, &bounds, &caret) == SDL_TRUE;
  }
  // The caret inverts what it covers, as a solid Windows caret does; the
  // image is put back as it was once shown.
  if (showCaret) InvertPixels(image, caret);
  // A window made larger than the image shows black beyond it; one made
  // smaller shows the image's top-left part.
  if (screen->w > res_->width || screen->h > res_->height) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  }
  SDL_Rect shown{0, 0, std::min(res_->width, screen->w), std::min(res_->height, screen->h)};
  SDL_Rect to = shown;
  SDL_BlitSurface(image, &shown, screen, &to);
  if (showCaret) InvertPixels(image, caret);
  SDL_UpdateWindowSurface(res_->window.get());
}

}  // namespace pinorama::platform
