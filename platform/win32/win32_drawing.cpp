// The Windows platform's drawing: GDI into the image of the client area,
// which the window then shows; the magnifier's snapshot; the caret.
#include <algorithm>

#include "platform/win32/win32_platform_impl.h"

namespace pinorama::platform {
namespace {

COLORREF ToColorRef(Rgb colour) { return RGB(colour.r, colour.g, colour.b); }

RECT ToRect(const Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

bool Win32Platform::ResizeImage(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (image_ != nullptr && width == imageWidth_ && height == imageHeight_) return true;
  HDC screen = ::GetDC(nullptr);
  HBITMAP image = ::CreateCompatibleBitmap(screen, width, height);
  ::ReleaseDC(nullptr, screen);
  if (image == nullptr) return false;

  // What was drawn stays; the new part is black until the console paints it.
  HDC fresh = ::CreateCompatibleDC(imageDc_);
  HGDIOBJ previous = ::SelectObject(fresh, image);
  RECT all{0, 0, width, height};
  ::FillRect(fresh, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  if (image_ != nullptr) {
    ::BitBlt(fresh, 0, 0, std::min(width, imageWidth_), std::min(height, imageHeight_), imageDc_,
             0, 0, SRCCOPY);
  }
  ::SelectObject(fresh, previous);
  ::DeleteDC(fresh);

  HGDIOBJ old = ::SelectObject(imageDc_, image);
  if (originalBitmap_ == nullptr) originalBitmap_ = old;
  if (image_ != nullptr) ::DeleteObject(image_);
  image_ = image;
  imageWidth_ = width;
  imageHeight_ = height;
  return true;
}

void Win32Platform::MarkDrawn(const RECT& area) {
  RECT clipped{};
  const RECT all{0, 0, imageWidth_, imageHeight_};
  if (!::IntersectRect(&clipped, &area, &all)) return;
  ::UnionRect(&drawn_, &drawn_, &clipped);
}

void Win32Platform::ShowImage(HDC target, const RECT& area) {
  ::BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, imageDc_,
           area.left, area.top, SRCCOPY);
}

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

void Win32Platform::DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                                Rgb background) {
  if (image_ == nullptr || count <= 0) return;
  ::SetTextColor(imageDc_, ToColorRef(text));
  ::SetBkColor(imageDc_, ToColorRef(background));
  ::SetBkMode(imageDc_, OPAQUE);
  ::SetTextAlign(imageDc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ::TextOutA(imageDc_, x, y, reinterpret_cast<const char*>(bytes), count);
  SIZE size{};
  ::GetTextExtentPoint32A(imageDc_, reinterpret_cast<const char*>(bytes), count, &size);
  TEXTMETRICA tm{};
  ::GetTextMetricsA(imageDc_, &tm);
  MarkDrawn(RECT{x, y, x + size.cx + tm.tmOverhang, y + size.cy});
}

void Win32Platform::FillArea(const Rect& rect, Rgb colour) {
  if (image_ == nullptr || rect.Empty()) return;
  const RECT area = ToRect(rect);
  HBRUSH brush = ::CreateSolidBrush(ToColorRef(colour));
  if (brush == nullptr) return;
  ::FillRect(imageDc_, &area, brush);
  ::DeleteObject(brush);
  MarkDrawn(area);
}

void Win32Platform::CopyPixels(const Rect& source, int destX, int destY) {
  if (image_ == nullptr || source.Empty()) return;
  ::BitBlt(imageDc_, destX, destY, source.Width(), source.Height(), imageDc_, source.left,
           source.top, SRCCOPY);
  MarkDrawn(RECT{destX, destY, destX + source.Width(), destY + source.Height()});
}

void Win32Platform::CaptureWindowImage(int width, int height) {
  ReleaseWindowImage();
  if (image_ == nullptr || width <= 0 || height <= 0) return;
  snapshotDc_ = ::CreateCompatibleDC(imageDc_);
  snapshot_ = ::CreateCompatibleBitmap(imageDc_, width, height);
  if (snapshotDc_ == nullptr || snapshot_ == nullptr) {
    ReleaseWindowImage();
    return;
  }
  originalSnapshotBitmap_ = ::SelectObject(snapshotDc_, snapshot_);
  ::BitBlt(snapshotDc_, 0, 0, width, height, imageDc_, 0, 0, SRCCOPY);
}

void Win32Platform::DrawStretchedImage(const Rect& source, const Rect& dest) {
  if (image_ == nullptr || snapshotDc_ == nullptr || source.Empty() || dest.Empty()) return;
  ::SetStretchBltMode(imageDc_, COLORONCOLOR);
  ::StretchBlt(imageDc_, dest.left, dest.top, dest.Width(), dest.Height(), snapshotDc_,
               source.left, source.top, source.Width(), source.Height(), SRCCOPY);
  MarkDrawn(ToRect(dest));
}

void Win32Platform::ReleaseWindowImage() {
  if (snapshotDc_ != nullptr) {
    if (originalSnapshotBitmap_ != nullptr) ::SelectObject(snapshotDc_, originalSnapshotBitmap_);
    ::DeleteDC(snapshotDc_);
  }
  if (snapshot_ != nullptr) ::DeleteObject(snapshot_);
  snapshotDc_ = nullptr;
  snapshot_ = nullptr;
  originalSnapshotBitmap_ = nullptr;
}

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
