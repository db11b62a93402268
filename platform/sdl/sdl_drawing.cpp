// The SDL platform's drawing: text, fills and copies into the window image,
// the magnifier's snapshot, the caret, and showing the image on screen.
#include <SDL.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <vector>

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
  SDL_Renderer* renderer = res_->renderer.get();
  SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
  const SDL_Rect box{x, y, cellW * count, cellH};
  SDL_RenderFillRect(renderer, &box);
  needsPresent_ = true;
  const std::bitset<256>* inked = nullptr;
  SDL_Texture* atlas = CurrentAtlas(&inked);
  if (atlas == nullptr) return;
  SDL_SetTextureColorMod(atlas, text.r, text.g, text.b);
  for (int i = 0; i < count; ++i) {
    const uint8_t byte = bytes[i];
    if (!inked->test(byte)) continue;
    const SDL_Rect source{(byte % 16) * cellW, (byte / 16) * cellH, cellW, cellH};
    const SDL_Rect dest{x + i * cellW, y, cellW, cellH};
    SDL_RenderCopy(renderer, atlas, &source, &dest);
  }
}

void SdlPlatform::FillArea(const Rect& rect, Rgb colour) {
  if (!res_ || rect.Empty()) return;
  SDL_SetRenderDrawColor(res_->renderer.get(), colour.r, colour.g, colour.b, 255);
  const SDL_Rect box = ToSdl(rect);
  SDL_RenderFillRect(res_->renderer.get(), &box);
  needsPresent_ = true;
}

void SdlPlatform::CopyPixels(const Rect& source, int destX, int destY) {
  if (!res_ || source.Empty()) return;
  SDL_Renderer* renderer = res_->renderer.get();
  if (!res_->scratch) res_->scratch = NewTargetTexture(renderer, res_->width, res_->height);
  if (!res_->scratch) return;
  // A texture cannot be copied onto itself: go through the scratch copy.
  SDL_Rect from = ToSdl(source);
  const SDL_Rect bounds{0, 0, res_->width, res_->height};
  SDL_Rect clipped;
  if (SDL_IntersectRect(&from, &bounds, &clipped) == SDL_FALSE) return;
  const SDL_Rect to{destX + (clipped.x - from.x), destY + (clipped.y - from.y), clipped.w,
                    clipped.h};
  SDL_SetRenderTarget(renderer, res_->scratch.get());
  SDL_RenderCopy(renderer, res_->target.get(), &clipped, &clipped);
  SDL_SetRenderTarget(renderer, res_->target.get());
  SDL_RenderCopy(renderer, res_->scratch.get(), &clipped, &to);
  needsPresent_ = true;
}

void SdlPlatform::CaptureWindowImage(int width, int height) {
  if (!res_ || width <= 0 || height <= 0) return;
  SDL_Renderer* renderer = res_->renderer.get();
  res_->image = NewTargetTexture(renderer, width, height);
  if (!res_->image) return;
  SDL_SetTextureScaleMode(res_->image.get(), SDL_ScaleModeNearest);
  SDL_SetRenderTarget(renderer, res_->image.get());
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect area{0, 0, std::min(width, res_->width), std::min(height, res_->height)};
  SDL_RenderCopy(renderer, res_->target.get(), &area, &area);
  SDL_SetRenderTarget(renderer, res_->target.get());
}

void SdlPlatform::DrawStretchedImage(const Rect& source, const Rect& dest) {
  if (!res_ || !res_->image || source.Empty() || dest.Empty()) return;
  const SDL_Rect from = ToSdl(source);
  const SDL_Rect to = ToSdl(dest);
  SDL_RenderCopy(res_->renderer.get(), res_->image.get(), &from, &to);
  needsPresent_ = true;
}

void SdlPlatform::ReleaseWindowImage() {
  if (res_) res_->image.reset();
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

SDL_Texture* SdlPlatform::CurrentAtlas(const std::bitset<256>** inked) {
  const bool console = usingConsoleFont_ && consoleFont_;
  TexturePtr& atlas = console ? res_->consoleAtlas : res_->stockAtlas;
  std::bitset<256>& ink = console ? res_->consoleInk : res_->stockInk;
  if (!atlas) {
    const CellFont* font = CurrentFont();
    SurfacePtr surface = font->RenderAtlas(ink);
    if (!surface) return nullptr;
    atlas.reset(SDL_CreateTextureFromSurface(res_->renderer.get(), surface.get()));
    if (!atlas) return nullptr;
    SDL_SetTextureBlendMode(atlas.get(), SDL_BLENDMODE_BLEND);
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
  SDL_Renderer* renderer = res_->renderer.get();
  SDL_Rect caret{};
  std::vector<uint32_t> under;
  if (caretShown_) {
    const SDL_Rect wanted = ToSdl(caret_);
    const SDL_Rect bounds{0, 0, res_->width, res_->height};
    if (SDL_IntersectRect(&wanted, &bounds, &caret) == SDL_TRUE) {
      under.resize(static_cast<size_t>(caret.w) * static_cast<size_t>(caret.h));
      if (SDL_RenderReadPixels(renderer, &caret, SDL_PIXELFORMAT_ARGB8888, under.data(),
                               caret.w * 4) != 0) {
        under.clear();
      }
    }
  }
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // A window made smaller than the image shows its top-left part.
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer, &outW, &outH);
  const SDL_Rect shown{0, 0, std::min(res_->width, outW), std::min(res_->height, outH)};
  SDL_RenderCopy(renderer, res_->target.get(), &shown, &shown);
  if (!under.empty()) DrawInvertedCaret(caret, under);
  SDL_RenderPresent(renderer);
  SDL_SetRenderTarget(renderer, res_->target.get());
}

// The caret inverts what it covers, as a solid Windows caret does.
void SdlPlatform::DrawInvertedCaret(const SDL_Rect& caret, std::vector<uint32_t>& pixels) {
  for (uint32_t& p : pixels) p = (p ^ 0x00FFFFFFu) | 0xFF000000u;
  if (!res_->caret || res_->caretW != caret.w || res_->caretH != caret.h) {
    res_->caret.reset(SDL_CreateTexture(res_->renderer.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, caret.w, caret.h));
    res_->caretW = caret.w;
    res_->caretH = caret.h;
  }
  if (!res_->caret) return;
  SDL_UpdateTexture(res_->caret.get(), nullptr, pixels.data(), caret.w * 4);
  SDL_RenderCopy(res_->renderer.get(), res_->caret.get(), nullptr, &caret);
}

}  // namespace pinorama::platform
