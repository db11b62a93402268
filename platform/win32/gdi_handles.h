// Owning handles for GDI objects and memory device contexts, as the SDL
// side has for its own objects.
#pragma once

#include "platform/win32/windows_api.h"

#include <memory>
#include <type_traits>

namespace pinorama::platform {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};

template <typename Handle>
using GdiPtr = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;
using BitmapPtr = GdiPtr<HBITMAP>;
using FontPtr = GdiPtr<HFONT>;
using BrushPtr = GdiPtr<HBRUSH>;

// A memory device context.  The bitmap and the font it came with are put
// back before it is deleted, so that the objects selected into it can be
// deleted after it: declare those before the context.
class MemoryDc {
 public:
  explicit MemoryDc(HDC compatibleWith) : dc_(::CreateCompatibleDC(compatibleWith)) {}
  ~MemoryDc() {
    if (dc_ == nullptr) return;
    if (originalBitmap_ != nullptr) ::SelectObject(dc_, originalBitmap_);
    if (originalFont_ != nullptr) ::SelectObject(dc_, originalFont_);
    ::DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

  // Selects a bitmap or a font, remembering what the context had first.
  void Select(HGDIOBJ object) {
    if (dc_ == nullptr || object == nullptr) return;
    const DWORD type = ::GetObjectType(object);
    HGDIOBJ previous = ::SelectObject(dc_, object);
    if (type == OBJ_BITMAP && originalBitmap_ == nullptr) originalBitmap_ = previous;
    if (type == OBJ_FONT && originalFont_ == nullptr) originalFont_ = previous;
  }

 private:
  HDC dc_;
  HGDIOBJ originalBitmap_ = nullptr;
  HGDIOBJ originalFont_ = nullptr;
};

}  // namespace pinorama::platform
