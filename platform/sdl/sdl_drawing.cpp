// The SDL platform's drawing: text, fills and copies into the window image,
// the magnifier's snapshot, the caret, and showing the image on screen.
#include <SDL.h>

#include <algorithm>
#include <array>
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
  const SDL_Rect box{x, y, cellW * count, cellH};
  FillImage(image, box, background);
  MarkChanged(box);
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
  MarkChanged(ToSdl(rect));
}

void SdlPlatform::CopyPixels(const Rect& source, int destX, int destY) {
  if (!res_ || source.Empty()) return;
  MovePixels(res_->image.get(), ToSdl(source), destX, destY);
  MarkChanged(SDL_Rect{destX, destY, source.Width(), source.Height()});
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
  MarkChanged(ToSdl(dest));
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

void SdlPlatform::MarkChanged(const SDL_Rect& area) {
  needsPresent_ = true;
  if (SDL_RectEmpty(&changed_)) {
    changed_ = area;
  } else {
    SDL_UnionRect(&changed_, &area, &changed_);
  }
}

// Shows the window image, with the caret over it: the parts drawn since the
// last time and where the caret was and is, or everything when the window
// has been shown, exposed or resized.
void SdlPlatform::Present() {
  needsPresent_ = false;
  if (!res_) return;
  // Made anew by SDL when the window's size has changed.
  SDL_Surface* screen = SDL_GetWindowSurface(res_->window.get());
  if (screen == nullptr) return;
  SDL_Surface* image = res_->image.get();
  // A window made smaller than the image shows its top-left part; one made
  // larger shows black beyond it.
  const SDL_Rect shown{0, 0, std::min(res_->width, screen->w), std::min(res_->height, screen->h)};
  SDL_Rect caret{};
  if (caretShown_) {
    const SDL_Rect wanted = ToSdl(caret_);
    if (SDL_IntersectRect(&wanted, &shown, &caret) == SDL_FALSE) caret = SDL_Rect{};
  }
  const bool whole = showWhole_ || screen->w != shownSize_.x || screen->h != shownSize_.y;
  std::array<SDL_Rect, 3> areas{};
  int count = 0;
  if (whole) {
    if (screen->w > res_->width || screen->h > res_->height) {
      SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    }
    areas[count++] = shown;
  } else {
    for (const SDL_Rect& area : {changed_, shownCaret_, caret}) {
      if (SDL_IntersectRect(&area, &shown, &areas[static_cast<size_t>(count)]) == SDL_TRUE) {
        ++count;
      }
    }
  }
  // The caret inverts what it covers, as a solid Windows caret does; the
  // image is put back as it was once shown.
  const bool invert = !SDL_RectEmpty(&caret);
  if (invert) InvertPixels(image, caret);
  for (int i = 0; i < count; ++i) {
    SDL_Rect to = areas[static_cast<size_t>(i)];
    SDL_BlitSurface(image, &areas[static_cast<size_t>(i)], screen, &to);
  }
  if (invert) InvertPixels(image, caret);
  if (whole) {
    SDL_UpdateWindowSurface(res_->window.get());
  } else if (count > 0) {
    SDL_UpdateWindowSurfaceRects(res_->window.get(), areas.data(), count);
  }
  changed_ = SDL_Rect{};
  shownCaret_ = caret;
  showWhole_ = false;
  shownSize_ = Point{screen->w, screen->h};
}

}  // namespace pinorama::platform
