// The SDL platform's class, shared by the files that define its members:
// sdl_window.cpp, sdl_drawing.cpp, sdl_events.cpp, sdl_system.cpp and
// sdl_inspect.cpp.  Not for use outside the SDL backend.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/message_queue_platform.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/key_translation.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/window_image.h"

namespace pinorama::platform {

class SdlPlatform final : public MessageQueuePlatform, private SdlEventSink {
 public:
  explicit SdlPlatform(std::unique_ptr<SdlLibraries> libraries);
  ~SdlPlatform() override { DestroyResources(); }

  // ---- Messages -------------------------------------------------------
  void WaitForMessage() override;
  void Invalidate(const Rect* rect, bool erase) override;
  Rect BeginRepaint() override;

  // ---- Window ---------------------------------------------------------
  SystemMetrics DisplayMetrics() override;
  bool SelectConsoleFont(const FontRequest* request) override;
  FontMetrics CurrentFontMetrics() override;
  bool OpenWindow(const std::string& title, int width, int height) override;
  void ShowConsoleWindow(bool maximized) override;
  void SetWindowTitle(const std::string& title) override;
  void CloseConsoleWindow() override;
  bool WindowHasFocus() override { return res_ != nullptr && focused_; }
  Rect WindowFrame() override;
  std::string LastError() override { return lastError_; }

  // ---- Drawing --------------------------------------------------------
  void BeginDraw() override {}
  void EndDraw() override { Present(); }
  void DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                   Rgb background) override;
  void FillArea(const Rect& rect, Rgb colour) override;
  void CopyPixels(const Rect& source, int destX, int destY) override;
  void CaptureWindowImage(int width, int height) override;
  void DrawStretchedImage(const Rect& source, const Rect& dest) override;
  void ReleaseWindowImage() override;
  void CreateCaretBar(int width, int height) override;
  void MoveCaret(int x, int y) override;
  void ShowCaretBar() override;
  void DestroyCaretBar() override;
  void Beep(unsigned /*type*/) override { audio_.Beep(); }

  // ---- Sound ----------------------------------------------------------
  unsigned SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) override;
  bool PlayWaveImage(const uint8_t* wave, unsigned flags) override;
  SpeechWaitEnd LastSpeechWaitEnd() override { return audio_.LastWaitEnd(); }
  std::optional<SpeechWaitEnd> SayPhraseText(std::string_view text) override;
  void ApplySoundSettings(const SoundSettings& settings) override;

  // ---- System ---------------------------------------------------------
  void SleepMs(unsigned milliseconds) override;
  uint64_t MonotonicMs() override { return SDL_GetTicks64(); }
  LocalDateTime LocalNow() override;
  std::string ModulePath() override;
  bool ShowErrorBox(const std::string& caption, const std::string& text) override;
  std::unique_ptr<SettingsProfile> OpenSettings() override;
  FileSystem& Files() override { return files_; }

  // ---- Inspection -----------------------------------------------------
  SDL_Window* Window() const { return res_ ? res_->window.get() : nullptr; }
  void ReleaseIdleAudio() { audio_.ReleaseIdleDevice(); }
  std::vector<Rgb> ReadImage(const Rect& area);
  Rect CaretOnScreen() const { return res_ && caretShown_ ? caret_ : Rect{}; }

 protected:
  Rect ClientRect() override;
  void PresentPaint() override { Present(); }

 private:
  bool Fail(const std::string& what);
  void DestroyResources();
  bool LoadStockFont();
  const CellFont* CurrentFont() const;
  SDL_Surface* CurrentAtlas(const std::bitset<256>** inked);
  void MarkChanged(const SDL_Rect& area);
  void PresentIfNeeded();
  void Present();
  void PumpEvents();
  void GatherInput() override { PumpEvents(); }
  void PostMessage(const Message& message, uint8_t modifiers);
  void FlushMotion();
  intptr_t PointParam(int x, int y) const;
  static uint32_t MouseKeys(uint32_t buttons, uint16_t mods);
  void Translate(const SDL_Event& event);
  // SdlEventSink: what arrives while a phrase plays.
  void TakeEvent(const SDL_Event& event) override;
  bool EndRequested() override;
  bool KeyArrived() override;
  void TranslateWindowEvent(const SDL_WindowEvent& event);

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
  bool destroying_ = false;
  bool eraseOnPaint_ = false;
  bool needsPresent_ = false;
  // What the window shows of the image: the part drawn since it last showed
  // it, the caret it shows, and whether all of it must be shown again.
  SDL_Rect changed_{};
  SDL_Rect shownCaret_{};
  bool showWhole_ = true;
  Point shownSize_{};
  bool caretExists_ = false;
  bool caretShown_ = false;
  Rect caret_{};
  uint16_t lastKeyDownMods_ = 0;
  std::optional<TranslatedMessage> pendingMotion_;
};

}  // namespace pinorama::platform
