/*
 * Picks a monospaced font face file through fontconfig for a requested family and weight.
 * ChooseMonospaceFace first tries MatchFamily: it builds a query with QueryPattern, takes
 * fontconfig's single best match and accepts it only if IsMonospace agrees, while HasFamily tells
 * whether that match is the requested family or a substitute. When no family is given, or no
 * monospaced match comes back, FirstMonospace walks fontconfig's sorted list for "monospace" and
 * takes the first face that declares itself monospaced. FaceOf turns an accepted pattern into a
 * FontFace, and the unique_ptr aliases destroy every pattern and set on each return path.
 */
#include "platform/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace pinorama::platform {
namespace {

// Lets unique_ptr free patterns with FcPatternDestroy, so early returns release what fontconfig
// allocated.
struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// fontconfig takes strings as unsigned bytes; this only reinterprets the pointer and copies
// nothing.
const FcChar8* Bytes(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

PatternPtr QueryPattern(const std::string& family, bool bold) {
  PatternPtr pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, Bytes(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  // The configuration's and the default substitutions fill in the values that FcFontMatch and
  // FcFontSort compare fonts against.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

bool IsMonospace(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  // A face with no spacing value counts as proportional.
  if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) != FcResultMatch) return false;
  return spacing == FC_MONO || spacing == FC_CHARCELL;
}

bool HasFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  // A face may list several family names; any one equal to the request, ignoring case, counts.
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, Bytes(family.c_str())) == 0) return true;
  }
  return false;
}

std::optional<FontFace> FaceOf(FcPattern* font) {
  FcChar8* file = nullptr;
  // Without a file name there is nothing to open, so the face is rejected.
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FontFace face;
  face.file = reinterpret_cast<const char*>(file);
  // A face with no index keeps face.index at its default of 0.
  FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch) {
    face.family = reinterpret_cast<const char*>(family);
  }
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  // Demibold or heavier counts as a bold face, so CellFont does not embolden it again.
  face.bold = weight >= FC_WEIGHT_DEMIBOLD;
  return face;
}

// The best match for the family, if it is monospaced.
std::optional<FontFace> MatchFamily(const std::string& family, bool bold, bool* exact,
                                    bool* proportional) {
  PatternPtr pattern = QueryPattern(family, bold);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  // The best match may belong to another family entirely; HasFamily below tells the two cases
  // apart.
  PatternPtr font(FcFontMatch(nullptr, pattern.get(), &result));
  if (!font) return std::nullopt;
  if (!IsMonospace(font.get())) {
    *proportional = HasFamily(font.get(), family);
    return std::nullopt;
  }
  *exact = HasFamily(font.get(), family);
  return FaceOf(font.get());
}

// The first monospaced face in fontconfig's order of preference for
// "monospace": its first answer may be a face that does not declare itself
// monospaced.
std::optional<FontFace> FirstMonospace(bool bold) {
  PatternPtr pattern = QueryPattern("monospace", bold);
  if (!pattern) return std::nullopt;
  FcResult result = FcResultNoMatch;
  // FcFalse keeps the whole sorted list instead of trimming fonts that add no new characters.
  FontSetPtr fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!fonts) return std::nullopt;
  for (int i = 0; i < fonts->nfont; ++i) {
    // A sorted entry lacks the query's values; FcFontRenderPrepare merges the two so spacing and
    // weight read as they would for a match.
    PatternPtr font(FcFontRenderPrepare(nullptr, pattern.get(), fonts->fonts[i]));
    if (font && IsMonospace(font.get())) {
      if (std::optional<FontFace> face = FaceOf(font.get())) return face;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<FontChoice> ChooseMonospaceFace(const std::string& family, bool bold) {
  // Without a loaded fontconfig configuration there is nothing to look up.
  if (FcInit() == FcFalse) return std::nullopt;
  FontChoice choice;
  // An empty family goes straight to the "monospace" fallback, which is always marked substituted.
  if (!family.empty()) {
    bool exact = false;
    if (std::optional<FontFace> face =
            MatchFamily(family, bold, &exact, &choice.requestedIsProportional)) {
      choice.face = *face;
      choice.substituted = !exact;
      return choice;
    }
  }
  std::optional<FontFace> fallback = FirstMonospace(bold);
  if (!fallback) return std::nullopt;
  choice.face = *fallback;
  choice.substituted = true;
  return choice;
}

}  // namespace pinorama::platform
