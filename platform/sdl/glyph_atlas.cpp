/*
 * Opens a TrueType face with SDL_ttf at a size that fits a character cell, and draws its
 * Windows-1252 glyphs into a 16 by 16 grid image. Open turns the requested height into a point
 * size, records the blank rows above the line box and the face's own advance of 'M', and stores
 * the cell size in FontMetrics. RenderAtlas draws each printable byte's glyph into a scratch
 * surface of that natural width, then copies or stretches it into the byte's cell, marking in
 * inked the bytes that received a glyph.
 */
#include "platform/sdl/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/window_image.h"
#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

// Cell height used when Open is asked for height 0.
constexpr int kDefaultCellHeight = 16;

// Any pixel with nonzero alpha counts as ink; in ARGB8888 alpha is the top byte.
bool HasInk(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const uint32_t* row = PixelRow(surface, y);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & 0xFF000000u) != 0) return true;
    }
  }
  return false;
}

SurfacePtr NewArgbSurface(int width, int height) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (surface) {
    // Starts fully transparent; with blending off, blits copy alpha unchanged instead of mixing it
    // over the destination.
    SDL_FillRect(surface.get(), nullptr, 0);
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
  }
  return surface;
}

}  // namespace

std::optional<CellFont> CellFont::Open(const FontFace& face, int height, int width, bool bold,
                                       std::string& error) {
  const bool emHeight = height < 0;
  // For example, height -20 gives an em height of 20, height 24 a cell of 24, and height 0 a cell
  // of 16.
  int target = height == 0 ? kDefaultCellHeight : (height < 0 ? -height : height);
  target = std::clamp(target, 1, kMaxCellPixels);
  width = std::clamp(width, 0, kMaxCellPixels);

  CellFont font;
  font.font_.reset(TTF_OpenFontIndex(face.file.c_str(), target, face.index));
  if (!font.font_) {
    error = "cannot open font file " + face.file + ": " + TTF_GetError();
    return std::nullopt;
  }
  TTF_Font* ttf = font.font_.get();
  if (bold && !face.bold) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);

  int size = target;
  if (!emHeight) {
    // The largest size whose line box fits the cell height.
    const int first = std::max(1, TTF_FontHeight(ttf));
    // Line height grows about in proportion to point size, so target squared over the line height
    // at size target estimates the size: a 16-pixel cell whose face has a 19-pixel line box at
    // size 16 starts at 256 / 19 = 13.
    size = std::max(1, target * target / first);
    TTF_SetFontSize(ttf, size);
    while (size > 1 && TTF_FontHeight(ttf) > target) TTF_SetFontSize(ttf, --size);
    // Grows the size by at most 8 steps while the line box still fits, in case the estimate was
    // too low.
    for (int step = 0; step < 8; ++step) {
      TTF_SetFontSize(ttf, size + 1);
      if (TTF_FontHeight(ttf) > target) break;
      ++size;
    }
    // The last trial size may be one too large, so the chosen size is set again.
    TTF_SetFontSize(ttf, size);
  }

  const int lineHeight = TTF_FontHeight(ttf);
  // With an em height the cell is the face's line box, held to kMaxCellPixels; otherwise it is the
  // requested height.
  const int cellHeight = emHeight ? std::min(lineHeight, kMaxCellPixels) : target;
  // Centres the line box in the cell; a line box taller than the cell gives no padding.
  font.padTop_ = std::max(0, (cellHeight - lineHeight) / 2);
  int advance = 0;
  // A failed lookup leaves the advance 0, which the clamp below raises to 1.
  if (TTF_GlyphMetrics32(ttf, 'M', nullptr, nullptr, nullptr, nullptr, &advance) != 0) {
    advance = 0;
  }
  font.naturalWidth_ = std::clamp(advance, 1, kMaxCellPixels);
  const int cellWidth = width > 0 ? width : font.naturalWidth_;
  // The second value is the face's ascent moved down by the padding, so it matches where the glyph
  // rows are drawn.
  font.metrics_ = FontMetrics{cellHeight, TTF_FontAscent(ttf) + font.padTop_, 0,
                              cellWidth,  cellWidth,          0};
  return font;
}

SurfacePtr CellFont::RenderAtlas(std::bitset<256>& inked) const {
  inked.reset();
  const int cellW = metrics_.aveCharWidth;
  const int cellH = metrics_.height;
  SurfacePtr atlas = NewArgbSurface(16 * cellW, 16 * cellH);
  // One glyph at the face's own width, cut to the cell height.
  SurfacePtr cell = NewArgbSurface(naturalWidth_, cellH);
  if (!atlas || !cell) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  // Bytes below 0x21, control characters and space, stay blank.
  for (int byte = 0x21; byte < 256; ++byte) {
    const char32_t c = Windows1252ToUnicode(static_cast<uint8_t>(byte));
    // Skips DEL and the C1 control range.
    if (c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;
    if (TTF_GlyphIsProvided32(font_.get(), static_cast<Uint32>(c)) == 0) continue;
    SurfacePtr glyph(TTF_RenderGlyph32_Blended(font_.get(), static_cast<Uint32>(c), white));
    if (!glyph || !HasInk(glyph.get())) continue;
    // With blending off, the glyph's alpha coverage is copied into the cell unchanged.
    SDL_SetSurfaceBlendMode(glyph.get(), SDL_BLENDMODE_NONE);
    // Cleared for each glyph so the previous one leaves nothing behind.
    SDL_FillRect(cell.get(), nullptr, 0);
    SDL_Rect at{0, padTop_, glyph->w, glyph->h};
    SDL_BlitSurface(glyph.get(), nullptr, cell.get(), &at);
    SDL_Rect source{0, 0, naturalWidth_, cellH};
    // Byte 0x41 lands in column 1, row 4 of the grid.
    SDL_Rect dest{(byte % 16) * cellW, (byte / 16) * cellH, cellW, cellH};
    // A plain copy when the cell has the face's own width; a linear stretch when a cell width was
    // asked for.
    const int result = cellW == naturalWidth_
                           ? SDL_BlitSurface(cell.get(), &source, atlas.get(), &dest)
                           : SDL_SoftStretchLinear(cell.get(), &source, atlas.get(), &dest);
    // A failed copy leaves the cell blank and the byte unmarked.
    if (result == 0) inked.set(static_cast<size_t>(byte));
  }
  return atlas;
}

}  // namespace pinorama::platform
