// The SDL platform's class, shared by the files that define its members:
// sdl_window.cpp, sdl_drawing.cpp, sdl_events.cpp, sdl_system.cpp and
// sdl_inspect.cpp.  Not for use outside the SDL backend.
//
// Implements: the window, drawing and font calls on SDL2 and SDL2_ttf;
//   GatherInput (SDL's events as window messages) and WaitForEvents
//   (SDL_WaitEventTimeout); the clock, the settings and the files.
// From the pump / shared pieces: WaitForMessage, SleepMs, the phrase wait
//   and the audio device's idle release (EventPumpPlatform); the sound
//   (SdlAudio); the message queue and painting (MessageQueuePlatform).
// Cannot: go on without its display: a display that goes away ends the
//   program at once (display_loss.h).  Mouse buttons other than the right
//   one are not reported.
#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/event_pump.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/key_translation.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl_audio/sdl_audio.h"
#include "platform/sdl/window_image.h"

namespace pinorama::platform {

// Ends the pump's wait by an event of a type of its own, which SDL lets any
// thread push.
class SdlPumpWake final : public PumpWake {
 public:
  SdlPumpWake() : type_(SDL_RegisterEvents(1)) {}
  void Wake() override {
    if (type_ == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = type_;
    SDL_PushEvent(&event);
  }

 private:
  const Uint32 type_;
};

class SdlPlatform final : public EventPumpPlatform {
 public:
  explicit SdlPlatform(std::unique_ptr<SdlLibraries> libraries);
  ~SdlPlatform() override { DestroyResources(); }

  // ---- Messages -------------------------------------------------------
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
  // The pump's calls.
  void GatherInput() override { PumpEvents(); }
  void WaitForEvents(int timeoutMs) override;
  void BeforeSleep() override { PresentIfNeeded(); }
  IdleSoundDevice* SoundDevice() override { return &audio_; }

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
  void PostMessage(const Message& message, uint8_t modifiers);
  void FlushMotion();
  intptr_t PointParam(int x, int y) const;
  static uint32_t MouseKeys(uint32_t buttons, uint16_t mods);
  void Translate(const SDL_Event& event);
  void TranslateWindowEvent(const SDL_WindowEvent& event);

  // First, so that SDL is shut down after everything else is released.
  std::unique_ptr<SdlLibraries> libraries_;
  SdlPumpWake wake_;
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
