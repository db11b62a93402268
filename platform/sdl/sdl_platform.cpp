#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <set>
#include <system_error>
#include <vector>

#include "platform/config_lookup.h"
#include "platform/message_queue_platform.h"
#include "platform/posix_file_system.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/key_translation.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_inspect.h"
#include "platform/sdl/windows1252.h"

#ifndef PINORAMA_DATA_DIR
#define PINORAMA_DATA_DIR "/usr/local/share/games/pinorama"
#endif
// The data folder seen from the binary's folder, for an installed tree that
// has been moved or unpacked somewhere else than its prefix.
#ifndef PINORAMA_DATA_DIR_FROM_BINARY
#define PINORAMA_DATA_DIR_FROM_BINARY "../share/games/pinorama"
#endif

namespace pinorama::platform {
namespace {

constexpr char kNoFontError[] = "no monospace font found: install fonts-dejavu-core";
// Safety net only: the audio side wakes the wait when a phrase ends.
constexpr Uint32 kSpeechPollMs = 250;
// A wait for a key longer than this lets the audio device go, so that a
// waiting game costs no CPU; answering sooner keeps the next tone prompt.
constexpr int kAudioIdleReleaseMs = 1000;

// Mouse-key flags of a mouse message's wParam.
constexpr uint32_t kMkLButton = 1;
constexpr uint32_t kMkRButton = 2;
constexpr uint32_t kMkShift = 4;
constexpr uint32_t kMkControl = 8;

// SDL_Init and TTF_Init for the platform's lifetime.
class SdlLibraries {
 public:
  SdlLibraries() = default;
  SdlLibraries(const SdlLibraries&) = delete;
  SdlLibraries& operator=(const SdlLibraries&) = delete;
  ~SdlLibraries() {
    if (ttf_) TTF_Quit();
    if (sdl_) SDL_Quit();
  }
  bool Init(std::string& error) {
    // A close request is a WM_CLOSE of the window; SDL_QUIT is left for
    // the interrupt signals.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Outside a Wayland session, trying Wayland first only makes its library
    // print complaints of its own on standard error.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((wayland == nullptr || *wayland == '\0') && (chosen == nullptr || *chosen == '\0')) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      const char* display = std::getenv("DISPLAY");
      error = (display == nullptr || *display == '\0')
                  ? std::string("no display: $DISPLAY is not set")
                  : "no display: cannot open display \"" + std::string(display) + "\" (" +
                        SDL_GetError() + ")";
      return false;
    }
    sdl_ = true;
    // With no window system SDL falls back to drawing off screen, where
    // nobody would see the game.  Off screen is for those who ask for it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver != nullptr && (asked == nullptr || *asked == '\0') &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
      error = "no display: no window system to open a window on (is $DISPLAY set?)";
      return false;
    }
    if (TTF_Init() != 0) {
      error = std::string("no font renderer: ") + TTF_GetError();
      return false;
    }
    ttf_ = true;
    return true;
  }

 private:
  bool sdl_ = false;
  bool ttf_ = false;
};

std::vector<std::filesystem::path> SpeechSearchDirs() {
  std::vector<std::filesystem::path> dirs;
  std::error_code ec;
  std::filesystem::path current = std::filesystem::current_path(ec);
  dirs.push_back(ec ? std::filesystem::path(".") : current);
  dirs.emplace_back(PINORAMA_DATA_DIR);
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) {
    dirs.push_back((exe.parent_path() / PINORAMA_DATA_DIR_FROM_BINARY).lexically_normal());
    dirs.push_back(exe.parent_path());
    if (exe.parent_path().has_parent_path()) dirs.push_back(exe.parent_path().parent_path());
  }
  return dirs;
}

// OpenGL drawn by the CPU (Mesa's llvmpipe under Xvfb or in a virtual
// machine) draws this program's many small copies slower than SDL's own
// software renderer.
bool IsCpuOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (name == nullptr) return false;
  return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
         std::strstr(name, "SWR") != nullptr;
}

// Accelerated where the machine has a graphics processor, else software;
// $SDL_RENDER_DRIVER decides when it is set.
RendererPtr MakeRenderer(SDL_Window* window) {
  constexpr Uint32 kTarget = SDL_RENDERER_TARGETTEXTURE;
  // A driver named in $SDL_RENDER_DRIVER is taken as it is.
  if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked != nullptr && *asked != '\0') {
    if (RendererPtr renderer{SDL_CreateRenderer(window, -1, kTarget)}) return renderer;
  }
  RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | kTarget));
  if (renderer && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && IsCpuOpenGl(renderer.get())) {
    renderer.reset();
  }
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | kTarget));
  return renderer;
}

SDL_Rect ToSdl(const Rect& r) { return SDL_Rect{r.left, r.top, r.Width(), r.Height()}; }

// Everything that lives and dies with the window.  Textures are declared
// after the renderer so that they go first.
struct WindowResources {
  WindowPtr window;
  RendererPtr renderer;
  TexturePtr target;  // the window's pixels, kept between presents
  int width = 0, height = 0;
  TexturePtr scratch;  // pixel copies within the window
  TexturePtr image;    // the magnifier's snapshot
  TexturePtr caret;    // the pixels under the caret, inverted
  int caretW = 0, caretH = 0;
  TexturePtr stockAtlas, consoleAtlas;
  std::bitset<256> stockInk, consoleInk;
};

class SdlPlatform final : public MessageQueuePlatform {
 public:
  explicit SdlPlatform(std::unique_ptr<SdlLibraries> libraries)
      : libraries_(std::move(libraries)),
        wakeEvent_(SDL_RegisterEvents(1)),
        audio_(wakeEvent_, SpeechSearchDirs()) {}
  ~SdlPlatform() override { DestroyResources(); }

  // ---- Messages -------------------------------------------------------
  bool PeekMessage(Message& out) override {
    PumpEvents();
    const bool fromQueue = HasQueuedMessage();
    const bool got = MessageQueuePlatform::PeekMessage(out);
    if (got && !fromQueue && out.message == WM_QUIT) quitPending_ = false;
    return got;
  }

  void PostQuitMessage(int exitCode) override {
    MessageQueuePlatform::PostQuitMessage(exitCode);
    quitPending_ = true;
  }

  void WaitMessage() override {
    PumpEvents();
    while (!HasQueuedMessage() && !HasInvalidArea() && !quitPending_) {
      PresentIfNeeded();
      SDL_Event event;
      if (audio_.DeviceOpen()) {
        if (SDL_WaitEventTimeout(&event, kAudioIdleReleaseMs) == 0) {
          audio_.ReleaseIdleDevice();
          continue;
        }
      } else if (SDL_WaitEvent(&event) == 0) {
        return;  // the event system is gone
      }
      Translate(event);
      PumpEvents();
    }
  }

  void InvalidateRect(const Rect* rect, bool erase) override {
    if (erase) eraseOnPaint_ = true;
    MessageQueuePlatform::InvalidateRect(rect, erase);
  }

  Rect BeginPaint() override {
    const Rect area = MessageQueuePlatform::BeginPaint();
    if (eraseOnPaint_) {
      eraseOnPaint_ = false;
      FillRect(area, Rgb{0, 0, 0});
    }
    return area;
  }

  // ---- Window ---------------------------------------------------------
  SystemMetrics GetSystemMetrics() override {
    SystemMetrics metrics;
    int display = 0;
    if (res_) display = std::max(0, SDL_GetWindowDisplayIndex(res_->window.get()));
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display, &bounds) == 0) {
      metrics.screenWidth = bounds.w;
      metrics.screenHeight = bounds.h;
    }
    return metrics;
  }

  bool SelectConsoleFont(const FontRequest* request) override {
    if (request == nullptr) {
      usingConsoleFont_ = false;
      return LoadStockFont();
    }
    if (consoleFont_ && consoleRequest_ && SameRequest(*consoleRequest_, *request)) {
      usingConsoleFont_ = true;
      return true;
    }
    usingConsoleFont_ = false;
    consoleFont_.reset();
    consoleRequest_.reset();
    if (res_) res_->consoleAtlas.reset();

    const std::string family = Windows1252ToUtf8(request->face);
    const bool bold = request->weight >= 600;
    const std::optional<FontChoice> choice = ChooseMonospaceFace(family, bold);
    if (!choice) {
      lastError_ = kNoFontError;
      LoadStockFont();
      return false;
    }
    if (choice->substituted && warnedFaces_.insert(family).second) {
      std::cerr << "pinorama: font \"" << family << "\" "
                << (choice->requestedIsProportional ? "is not monospaced" : "not found")
                << "; using \"" << choice->face.family << "\"\n";
    }
    std::string error;
    consoleFont_ = CellFont::Open(choice->face, request->height, request->width, bold, error);
    if (!consoleFont_) {
      lastError_ = error;
      LoadStockFont();
      return false;
    }
    consoleRequest_ = *request;
    usingConsoleFont_ = true;
    return true;
  }

  FontMetrics GetTextMetrics() override {
    const CellFont* font = CurrentFont();
    return font != nullptr ? font->Metrics() : FontMetrics{};
  }

  bool CreateWindow(const std::string& title, int width, int height) override {
    if (res_) {
      lastError_ = "the window already exists";
      return false;
    }
    if (CurrentFont() == nullptr && !LoadStockFont()) {
      lastError_ = kNoFontError;
      return false;
    }
    const SystemMetrics metrics = GetSystemMetrics();
    MinMaxInfo info;
    info.maxSize = Point{metrics.screenWidth, metrics.screenHeight};
    info.maxPosition = Point{0, 0};
    info.minTrackSize = Point{112, 1};
    info.maxTrackSize = Point{metrics.screenWidth + 12, metrics.screenHeight + 12};
    Send(Message{WM_GETMINMAXINFO, 0, reinterpret_cast<intptr_t>(&info)});
    const Point minSize{std::max(1, info.minTrackSize.x), std::max(1, info.minTrackSize.y)};
    const Point maxSize{std::max(minSize.x, info.maxTrackSize.x),
                        std::max(minSize.y, info.maxTrackSize.y)};
    width = std::clamp(width, minSize.x, maxSize.x);
    height = std::clamp(height, minSize.y, maxSize.y);

    auto res = std::make_unique<WindowResources>();
    res->window.reset(SDL_CreateWindow(Windows1252ToUtf8(title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                       SDL_WINDOWPOS_UNDEFINED, width, height,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
    if (!res->window) return Fail("cannot create the window");
    // Creating an OpenGL renderer recreates the X window, which drops the
    // size hints: the limits go on the window that stays.
    res->renderer = MakeRenderer(res->window.get());
    if (!res->renderer) return Fail("cannot create a renderer");
    SDL_SetWindowMinimumSize(res->window.get(), minSize.x, minSize.y);
    SDL_SetWindowMaximumSize(res->window.get(), maxSize.x, maxSize.y);
    minSize_ = minSize;
    maxSize_ = maxSize;
    maximized_ = Rect{info.maxPosition.x, info.maxPosition.y,
                      info.maxPosition.x + std::clamp(info.maxSize.x, minSize.x, maxSize.x),
                      info.maxPosition.y + std::clamp(info.maxSize.y, minSize.y, maxSize.y)};
    res->width = width;
    res->height = height;
    res->target = NewTargetTexture(res->renderer.get(), width, height);
    if (!res->target) return Fail("cannot create the window image");
    SDL_SetRenderTarget(res->renderer.get(), res->target.get());
    SDL_SetRenderDrawColor(res->renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(res->renderer.get());
    windowId_ = SDL_GetWindowID(res->window.get());
    res_ = std::move(res);
    focused_ = false;

    if (Send(Message{WM_CREATE, 0, 0}) == -1) {
      lastError_ = "the window refused to be created";
      DestroyResources();
      return false;
    }
    SDL_StartTextInput();
    return true;
  }

  void ShowWindow(bool maximized) override {
    if (!res_) return;
    // With no window manager nobody maximizes: take the maximized place and
    // size beforehand.
    if (maximized) {
      SDL_SetWindowPosition(res_->window.get(), maximized_.left, maximized_.top);
      SDL_SetWindowSize(res_->window.get(), maximized_.Width(), maximized_.Height());
    }
    SDL_ShowWindow(res_->window.get());
    if (maximized) SDL_MaximizeWindow(res_->window.get());
    SDL_RaiseWindow(res_->window.get());
    InvalidateRect(nullptr, true);
    needsPresent_ = true;
  }

  void SetWindowTitle(const std::string& title) override {
    if (res_) SDL_SetWindowTitle(res_->window.get(), Windows1252ToUtf8(title).c_str());
  }

  void DestroyWindow() override {
    if (!res_ || destroying_) return;
    destroying_ = true;
    SendDestroy();
    DestroyResources();
    destroying_ = false;
  }

  bool IsActiveWindow() override { return res_ != nullptr && focused_; }

  Rect GetWindowRect() override {
    if (!res_) return Rect{};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(res_->window.get(), &x, &y);
    SDL_GetWindowSize(res_->window.get(), &w, &h);
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(res_->window.get(), &top, &left, &bottom, &right) != 0) {
      top = left = bottom = right = 0;
    }
    return Rect{x - left, y - top, x + w + right, y + h + bottom};
  }

  std::string LastError() override { return lastError_; }

  // ---- Drawing --------------------------------------------------------
  void BeginDraw() override {}
  void EndDraw() override { Present(); }

  void DrawText(int x, int y, const uint8_t* bytes, int count, Rgb text,
                Rgb background) override {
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

  void FillRect(const Rect& rect, Rgb colour) override {
    if (!res_ || rect.Empty()) return;
    SDL_SetRenderDrawColor(res_->renderer.get(), colour.r, colour.g, colour.b, 255);
    const SDL_Rect box = ToSdl(rect);
    SDL_RenderFillRect(res_->renderer.get(), &box);
    needsPresent_ = true;
  }

  void CopyPixels(const Rect& source, int destX, int destY) override {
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

  void CaptureWindowImage(int width, int height) override {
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

  void DrawStretchedImage(const Rect& source, const Rect& dest) override {
    if (!res_ || !res_->image || source.Empty() || dest.Empty()) return;
    const SDL_Rect from = ToSdl(source);
    const SDL_Rect to = ToSdl(dest);
    SDL_RenderCopy(res_->renderer.get(), res_->image.get(), &from, &to);
    needsPresent_ = true;
  }

  void ReleaseWindowImage() override {
    if (res_) res_->image.reset();
  }

  void CreateCaret(int width, int height) override {
    caret_ = Rect{caret_.left, caret_.top, caret_.left + std::max(0, width),
                  caret_.top + std::max(0, height)};
    caretExists_ = true;
    caretShown_ = false;
  }

  void SetCaretPos(int x, int y) override {
    caret_ = Rect{x, y, x + caret_.Width(), y + caret_.Height()};
    if (caretShown_) needsPresent_ = true;
  }

  void ShowCaret() override {
    if (!caretExists_) return;
    caretShown_ = true;
    needsPresent_ = true;
  }

  void DestroyCaret() override {
    if (caretShown_) needsPresent_ = true;
    caretExists_ = false;
    caretShown_ = false;
  }

  void MessageBeep(unsigned /*type*/) override {}

  // ---- Sound ----------------------------------------------------------
  unsigned SendMciString(const char* command, char* reply, unsigned replyCapacity) override {
    bool wait = false;
    const unsigned result = audio_.SendCommand(command, reply, replyCapacity, &wait);
    if (wait) {
      PresentIfNeeded();
      // Input that arrives meanwhile is queued for later; nothing is
      // dispatched while the phrase plays.
      while (audio_.SpeechPlaying()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(kSpeechPollMs)) != 0) Translate(event);
      }
    }
    return result;
  }

  bool PlaySoundMemory(const uint8_t* wave, unsigned flags) override {
    return audio_.PlaySoundMemory(wave, flags);
  }

  // ---- System ---------------------------------------------------------
  void Sleep(unsigned milliseconds) override {
    PresentIfNeeded();
    const uint64_t deadline = SDL_GetTicks64() + milliseconds;
    PumpEvents();
    for (;;) {
      const uint64_t now = SDL_GetTicks64();
      if (now >= deadline) break;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) != 0) Translate(event);
    }
  }

  uint64_t MonotonicMs() override { return SDL_GetTicks64(); }

  LocalDateTime LocalNow() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    LocalDateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.dayOfWeek = local.tm_wday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = std::min(local.tm_sec, 59);
    result.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return result;
  }

  std::string ModulePath() override {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    return Utf8ToWindows1252(exe.string());
  }

  void ErrorBox(const std::string& caption, const std::string& text) override {
    const std::string captionUtf8 = Windows1252ToUtf8(caption);
    const std::string textUtf8 = Windows1252ToUtf8(text);
    std::cerr << captionUtf8 << ": " << textUtf8 << '\n';
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8.c_str(), textUtf8.c_str(),
                             res_ ? res_->window.get() : nullptr);
  }

  std::optional<std::string> ReadSettingsFile() override { return ReadSettingsFromXdg(); }
  FileSystem& Files() override { return files_; }

  // ---- Inspection -----------------------------------------------------
  SDL_Window* Window() const { return res_ ? res_->window.get() : nullptr; }
  void ReleaseIdleAudio() { audio_.ReleaseIdleDevice(); }

  std::vector<Rgb> ReadImage(const Rect& area) {
    std::vector<Rgb> out;
    if (!res_ || area.Empty() || area.left < 0 || area.top < 0 || area.right > res_->width ||
        area.bottom > res_->height) {
      return out;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(area.Width()) *
                                 static_cast<size_t>(area.Height()));
    const SDL_Rect box = ToSdl(area);
    if (SDL_RenderReadPixels(res_->renderer.get(), &box, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             area.Width() * 4) != 0) {
      return out;
    }
    out.reserve(pixels.size());
    for (const uint32_t p : pixels) {
      out.push_back(Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                        static_cast<uint8_t>(p)});
    }
    return out;
  }

  Rect CaretOnScreen() const { return res_ && caretShown_ ? caret_ : Rect{}; }

 protected:
  Rect ClientRect() override {
    if (!res_) return Rect{};
    return Rect{0, 0, res_->width, res_->height};
  }

  void PresentPaint() override { Present(); }

 private:
  static bool SameRequest(const FontRequest& a, const FontRequest& b) {
    return a.face == b.face && a.width == b.width && a.height == b.height && a.weight == b.weight;
  }

  static TexturePtr NewTargetTexture(SDL_Renderer* renderer, int width, int height) {
    TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, width, height));
    if (texture) SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    return texture;
  }

  bool Fail(const std::string& what) {
    lastError_ = what + ": " + SDL_GetError();
    DestroyResources();
    return false;
  }

  void DestroyResources() {
    if (res_) SDL_StopTextInput();
    res_.reset();
    windowId_ = 0;
    focused_ = false;
    caretExists_ = false;
    caretShown_ = false;
    needsPresent_ = false;
    pendingMotion_.reset();
  }

  bool LoadStockFont() {
    if (!stockFont_) {
      const std::optional<FontChoice> choice = ChooseMonospaceFace("monospace", false);
      if (!choice) {
        lastError_ = kNoFontError;
        return false;
      }
      std::string error;
      stockFont_ = CellFont::Open(choice->face, 16, 0, false, error);
      if (!stockFont_) {
        lastError_ = error;
        return false;
      }
    }
    return true;
  }

  const CellFont* CurrentFont() const {
    if (usingConsoleFont_ && consoleFont_) return &*consoleFont_;
    return stockFont_ ? &*stockFont_ : nullptr;
  }

  SDL_Texture* CurrentAtlas(const std::bitset<256>** inked) {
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

  void PresentIfNeeded() {
    if (needsPresent_) Present();
  }

  // Shows the window image, with the caret over it.
  void Present() {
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
  void DrawInvertedCaret(const SDL_Rect& caret, std::vector<uint32_t>& pixels) {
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

  // Takes every pending SDL event into the message queue.
  void PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Translate(event);
    FlushMotion();
  }

  void PostMessage(const Message& message, uint8_t modifiers) {
    FlushMotion();
    Post(message, modifiers);
  }

  // Mouse moves are merged, as Windows keeps only the latest one queued.
  void FlushMotion() {
    if (pendingMotion_) {
      Post(pendingMotion_->message, pendingMotion_->modifiers);
      pendingMotion_.reset();
    }
  }

  intptr_t PointParam(int x, int y) const {
    const int cx = res_ ? std::clamp(x, 0, std::max(0, res_->width - 1)) : std::max(0, x);
    const int cy = res_ ? std::clamp(y, 0, std::max(0, res_->height - 1)) : std::max(0, y);
    return MakePointParam(cx, cy);
  }

  static uint32_t MouseKeys(uint32_t buttons, uint16_t mods) {
    uint32_t keys = 0;
    if ((buttons & SDL_BUTTON_LMASK) != 0) keys |= kMkLButton;
    if ((buttons & SDL_BUTTON_RMASK) != 0) keys |= kMkRButton;
    if ((mods & KMOD_SHIFT) != 0) keys |= kMkShift;
    if ((mods & KMOD_CTRL) != 0) keys |= kMkControl;
    return keys;
  }

  void Translate(const SDL_Event& event) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (event.type == SDL_KEYDOWN) lastKeyDownMods_ = event.key.keysym.mod;
        for (const TranslatedMessage& m : TranslateKeyEvent(event.key)) {
          PostMessage(m.message, m.modifiers);
        }
        break;
      case SDL_TEXTINPUT:
        for (const TranslatedMessage& m : TranslateTextInput(event.text.text, lastKeyDownMods_)) {
          PostMessage(m.message, m.modifiers);
        }
        break;
      case SDL_MOUSEMOTION: {
        if (!res_ || event.motion.windowID != windowId_) break;
        const auto mods = static_cast<uint16_t>(SDL_GetModState());
        pendingMotion_ = TranslatedMessage{
            Message{WM_MOUSEMOVE, MouseKeys(event.motion.state, mods),
                    PointParam(event.motion.x, event.motion.y)},
            ModifierBits(mods)};
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (!res_ || event.button.windowID != windowId_ || event.button.button != SDL_BUTTON_RIGHT) {
          break;
        }
        const auto mods = static_cast<uint16_t>(SDL_GetModState());
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
        PostMessage(Message{down ? WM_RBUTTONDOWN : WM_RBUTTONUP, MouseKeys(buttons, mods),
                            PointParam(event.button.x, event.button.y)},
                    ModifierBits(mods));
        break;
      }
      case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
      case SDL_QUIT:
        PostMessage(Message{WM_CLOSE, 0, 0}, 0);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The window image is gone: the console draws it again.
        if (res_) {
          SDL_SetRenderTarget(res_->renderer.get(), res_->target.get());
          InvalidateRect(nullptr, true);
        }
        break;
      default:
        break;  // the audio side's wake-up, and everything else
    }
  }

  void TranslateWindowEvent(const SDL_WindowEvent& event) {
    if (!res_ || event.windowID != windowId_) return;
    const uint8_t mods = ModifierBits(static_cast<uint16_t>(SDL_GetModState()));
    switch (event.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // X lets any size through when no window manager holds the limits.
        const int w = std::clamp(event.data1, minSize_.x, maxSize_.x);
        const int h = std::clamp(event.data2, minSize_.y, maxSize_.y);
        if (w != event.data1 || h != event.data2) SDL_SetWindowSize(res_->window.get(), w, h);
        Present();
        break;
      }
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED:
        Present();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!focused_) {
          focused_ = true;
          PostMessage(Message{WM_SETFOCUS, 0, 0}, mods);
        }
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (focused_) {
          focused_ = false;
          PostMessage(Message{WM_KILLFOCUS, 0, 0}, mods);
        }
        break;
      case SDL_WINDOWEVENT_CLOSE:
        PostMessage(Message{WM_CLOSE, 0, 0}, mods);
        break;
      default:
        break;
    }
  }

  // First, so that SDL is shut down after everything else is released.
  std::unique_ptr<SdlLibraries> libraries_;
  Uint32 wakeEvent_;
  SdlAudio audio_;
  PosixFileSystem files_;
  std::unique_ptr<WindowResources> res_;
  Uint32 windowId_ = 0;
  Point minSize_{1, 1}, maxSize_{1 << 15, 1 << 15};
  Rect maximized_{};
  std::optional<CellFont> stockFont_;
  std::optional<CellFont> consoleFont_;
  std::optional<FontRequest> consoleRequest_;
  bool usingConsoleFont_ = false;
  std::set<std::string> warnedFaces_;
  std::string lastError_;
  bool focused_ = false;
  bool quitPending_ = false;
  bool destroying_ = false;
  bool eraseOnPaint_ = false;
  bool needsPresent_ = false;
  bool caretExists_ = false;
  bool caretShown_ = false;
  Rect caret_{};
  uint16_t lastKeyDownMods_ = 0;
  std::optional<TranslatedMessage> pendingMotion_;
};

}  // namespace

SDL_Window* SdlWindowOf(Platform& platform) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&platform);
  return sdl != nullptr ? sdl->Window() : nullptr;
}

std::vector<Rgb> ReadWindowImage(Platform& platform, const Rect& area) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&platform);
  return sdl != nullptr ? sdl->ReadImage(area) : std::vector<Rgb>{};
}

void ReleaseIdleAudio(Platform& platform) {
  if (auto* sdl = dynamic_cast<SdlPlatform*>(&platform)) sdl->ReleaseIdleAudio();
}

Rect ShownCaret(Platform& platform) {
  auto* sdl = dynamic_cast<SdlPlatform*>(&platform);
  return sdl != nullptr ? sdl->CaretOnScreen() : Rect{};
}

std::unique_ptr<Platform> CreateSdlPlatform(std::string& error) {
  auto libraries = std::make_unique<SdlLibraries>();
  if (!libraries->Init(error)) return nullptr;
  return std::make_unique<SdlPlatform>(std::move(libraries));
}

}  // namespace pinorama::platform
