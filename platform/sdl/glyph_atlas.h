// A console font: one TrueType face sized to a character cell, and the
// image of its 256 Windows-1252 glyphs laid out 16 x 16 cells.
#pragma once

#include <bitset>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/sdl_handles.h"

namespace pinorama::platform {

// The most a font request may ask for in either direction; larger sizes
// would give a glyph image too large to draw from.
inline constexpr int kMaxCellPixels = 200;

class CellFont {
 public:
  // height > 0: the cell height; < 0: the character (em) height; 0: a
  // default.  width > 0 narrows or widens the glyphs to that cell width; 0
  // keeps the face's own advance.  Sizes beyond kMaxCellPixels are held to
  // it.  nullopt with error set when the file cannot be opened.
  static std::optional<CellFont> Open(const FontFace& face, int height, int width, bool bold,
                                      std::string& error);

  const FontMetrics& Metrics() const { return metrics_; }
  int CellWidth() const { return metrics_.aveCharWidth; }
  int CellHeight() const { return metrics_.height; }

  // White glyphs with coverage in alpha, cell (b % 16, b / 16) for byte b.
  // inked marks the bytes whose glyph puts anything on the cell.
  SurfacePtr RenderAtlas(std::bitset<256>& inked) const;

 private:
  CellFont() = default;

  TtfFontPtr font_;
  FontMetrics metrics_{};
  int padTop_ = 0;         // blank rows above the face's line box
  int naturalWidth_ = 0;   // the face's own advance
};

}  // namespace pinorama::platform
