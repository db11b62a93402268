// The Windows platform's drawing: GDI into the image of the client area,
// which the window then shows; the magnifier's snapshot; the caret.
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/win32/win32_platform_impl.h"

namespace pinorama::platform {
namespace {

COLORREF ToColorRef(Rgb colour) { return RGB(colour.r, colour.g, colour.b); }

RECT ToRect(const Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

// Keeps the image at least 1 by 1, so a zero-sized client still has a bitmap; asking again for the
// current size returns true without any change.
bool Win32Platform::ResizeImage(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (image_ && width == imageWidth_ && height == imageHeight_) return true;
  // The screen's context gives the new bitmap the screen's colour format.
  HDC screen = ::GetDC(nullptr);
  BitmapPtr image(::CreateCompatibleBitmap(screen, width, height));
  ::ReleaseDC(nullptr, screen);
  if (!image) return false;

  // What was drawn stays; the new part is black until the console paints it.
  {
    // A second context on the new bitmap reads from the old image while it is still selected in
    // imageDc_; only the overlap of the old and new sizes is copied.
    MemoryDc fresh(imageDc_.Get());
    fresh.Select(image.get());
    RECT all{0, 0, width, height};
    ::FillRect(fresh.Get(), &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    if (image_) {
      ::BitBlt(fresh.Get(), 0, 0, std::min(width, imageWidth_), std::min(height, imageHeight_),
               imageDc_.Get(), 0, 0, SRCCOPY);
    }
  }
  // The old image is let go once the new one has taken its place.
  imageDc_.Select(image.get());
  // Done only after the select above, so the old bitmap is no longer selected anywhere when it is
  // let go.
  image_ = std::move(image);
  imageWidth_ = width;
  imageHeight_ = height;
  return true;
}

// Grows drawn_ by the part of area inside the image: with an 800 by 600 image, {790,590,820,610}
// adds {790,590,800,600}; an area wholly outside adds nothing.
void Win32Platform::MarkDrawn(const RECT& area) {
  RECT clipped{};
  const RECT all{0, 0, imageWidth_, imageHeight_};
  if (!::IntersectRect(&clipped, &area, &all)) return;
  ::UnionRect(&drawn_, &drawn_, &clipped);
}

void Win32Platform::ShowImage(HDC target, const RECT& area) {
  ::BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top,
           imageDc_.Get(), area.left, area.top, SRCCOPY);
}

// Sends only the union of what was drawn since the last call, then empties it; with no window or
// nothing drawn, nothing is sent.
void Win32Platform::Present() {
  if (window_ == nullptr || ::IsRectEmpty(&drawn_)) return;
  // The caret is drawn over the window by the system: out of the way while
  // the image goes on.
  if (caretExists_) ::HideCaret(window_);
  HDC target = ::GetDC(window_);
  if (target != nullptr) {
    ShowImage(target, drawn_);
    ::ReleaseDC(window_, target);
  }
  if (caretExists_) ::ShowCaret(window_);
  drawn_ = RECT{0, 0, 0, 0};
}

// Uses the font selected in the image's context; the area marked is the measured extent plus the
// font's overhang, which synthesized italic or bold can reach into.
void Win32Platform::DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                                Rgb background) {
  if (!image_ || count <= 0) return;
  HDC dc = imageDc_.Get();
  ::SetTextColor(dc, ToColorRef(text));
  ::SetBkColor(dc, ToColorRef(background));
  ::SetBkMode(dc, OPAQUE);
  ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ::TextOutA(dc, x, y, reinterpret_cast<const char*>(bytes), count);
  SIZE size{};
  ::GetTextExtentPoint32A(dc, reinterpret_cast<const char*>(bytes), count, &size);
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  MarkDrawn(RECT{x, y, x + size.cx + tm.tmOverhang, y + size.cy});
}

// A new solid brush for each call; when none can be made, nothing is drawn or marked.
void Win32Platform::FillArea(const Rect& rect, Rgb colour) {
  if (!image_ || rect.Empty()) return;
  const RECT area = ToRect(rect);
  const BrushPtr brush(::CreateSolidBrush(ToColorRef(colour)));
  if (!brush) return;
  ::FillRect(imageDc_.Get(), &area, brush.get());
  MarkDrawn(area);
}

// Copies within the same image, as for a scroll; only the destination counts as drawn.
void Win32Platform::CopyPixels(const Rect& source, int destX, int destY) {
  if (!image_ || source.Empty()) return;
  ::BitBlt(imageDc_.Get(), destX, destY, source.Width(), source.Height(), imageDc_.Get(),
           source.left, source.top, SRCCOPY);
  MarkDrawn(RECT{destX, destY, destX + source.Width(), destY + source.Height()});
}

// Any earlier snapshot is dropped first, so a failed capture leaves none; the snapshot holds the
// top-left width by height of the image, for DrawStretchedImage to read.
void Win32Platform::CaptureWindowImage(int width, int height) {
  ReleaseWindowImage();
  if (!image_ || width <= 0 || height <= 0) return;
  BitmapPtr snapshot(::CreateCompatibleBitmap(imageDc_.Get(), width, height));
  auto dc = std::make_unique<MemoryDc>(imageDc_.Get());
  if (!snapshot || !*dc) return;
  dc->Select(snapshot.get());
  ::BitBlt(dc->Get(), 0, 0, width, height, imageDc_.Get(), 0, 0, SRCCOPY);
  snapshot_ = std::move(snapshot);
  snapshotDc_ = std::move(dc);
}

// Reads from the snapshot, not the image, so a magnified copy can cover the area it came from;
// COLORONCOLOR drops pixels rather than blending them.
void Win32Platform::DrawStretchedImage(const Rect& source, const Rect& dest) {
  if (!image_ || !snapshotDc_ || source.Empty() || dest.Empty()) return;
  ::SetStretchBltMode(imageDc_.Get(), COLORONCOLOR);
  ::StretchBlt(imageDc_.Get(), dest.left, dest.top, dest.Width(), dest.Height(),
               snapshotDc_->Get(), source.left, source.top, source.Width(), source.Height(),
               SRCCOPY);
  MarkDrawn(ToRect(dest));
}

void Win32Platform::ReleaseWindowImage() {
  // The context first: it lets go of the bitmap.
  snapshotDc_.reset();
  snapshot_.reset();
}

// caretExists_ follows whether the system made the caret; the other caret calls do nothing without
// it.
void Win32Platform::CreateCaretBar(int width, int height) {
  if (window_ == nullptr) return;
  caretExists_ = ::CreateCaret(window_, nullptr, width, height) != FALSE;
}

void Win32Platform::MoveCaret(int x, int y) {
  if (caretExists_) ::SetCaretPos(x, y);
}

void Win32Platform::ShowCaretBar() {
  if (caretExists_) {
    Present();  // the caret goes over what is already on the screen
    ::ShowCaret(window_);
  }
}

void Win32Platform::DestroyCaretBar() {
  if (!caretExists_) return;
  ::DestroyCaret();
  caretExists_ = false;
}

}  // namespace pinorama::platform
