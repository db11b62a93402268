// The Windows platform's class, shared by the files that define its members:
// win32_window.cpp, win32_drawing.cpp, win32_events.cpp, win32_system.cpp,
// win32_sound.cpp and win32_spoken_text.cpp.
// Not for use outside the Windows backend.
//
// Implements: GatherInput (the system's messages taken and dispatched to the
//   native window procedure, which turns them into posted messages of the
//   shared queue; their numbers and key codes are the system's own, except
//   the two that creation sends, msg::GetMinMaxInfo and msg::Create, which
//   go to the console at once) and WaitForEvents (MsgWaitForMultipleObjectsEx
//   on the thread's queue, the pump's wake event and a phrase's own end);
//   the window, drawing into an image of the client area kept in a memory
//   device context, which the window shows; speech through the multimedia
//   commands (MCI), tones through sndPlaySound, the system's error box
//   (MessageBox), the settings through the private-profile calls.
// From the pump / shared pieces: WaitForMessage, SleepMs and the phrase wait
//   with its order of reasons (event_pump.h); the speech command language,
//   its aliases, time formats and ranges (audio/speech_commands.h) over this
//   backend's AudioOutput, which sends the device only what it must; the
//   speech file's checks and rendering (audio/); the message queue.
// Cannot: release an idle sound device (the system's players cost nothing
//   while silent: no SoundDevice); a screen reader's phrase has no end to
//   wait for, so it is answered as heard at once.
#pragma once

#include "platform/win32/windows_api.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/pcm_wave_file.h"
#include "platform/audio/speech_commands.h"
#include "platform/event_pump.h"
#include "platform/win32/gdi_handles.h"
#include "platform/win32/message_wait.h"
#include "platform/win32/owned_handle.h"
#include "platform/win32/rendered_speech_file.h"
#include "platform/win32/screen_reader_notifier.h"
#include "platform/win32/text_voice.h"
#include "platform/win32/win32_file_system.h"

namespace pinorama::platform {

class Win32Platform final : public EventPumpPlatform, private audio::AudioOutput {
 public:
  explicit Win32Platform(HINSTANCE instance);
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // ---- Window ---------------------------------------------------------
  SystemMetrics DisplayMetrics() override;
  bool SelectConsoleFont(const FontRequest* request) override;
  FontMetrics CurrentFontMetrics() override;
  bool OpenWindow(const std::string& title, int width, int height) override;
  void ShowConsoleWindow(bool maximized) override;
  void SetWindowTitle(const std::string& title) override;
  void CloseConsoleWindow() override;
  bool WindowHasFocus() override { return window_ != nullptr && ::GetFocus() == window_; }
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
  void Beep(unsigned type) override { ::MessageBeep(type); }

  // ---- Sound ----------------------------------------------------------
  unsigned SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) override;
  bool PlayWaveImage(const uint8_t* wave, unsigned flags) override;
  SpeechWaitEnd LastSpeechWaitEnd() override { return commands_.LastWaitEnd(); }
  // With the screen reader's voice chosen: the Windows voice (win32_spoken_text.cpp).
  std::optional<SpeechWaitEnd> SayPhraseText(std::string_view text) override;
  // From the next span and the next tone on (win32_sound.cpp says how).
  void ApplySoundSettings(const SoundSettings& settings) override {
    sound_ = settings;
    commands_.SetSpeechTempo(settings.speechTempoPercent);
    EventPumpPlatform::ApplySoundSettings(settings);
  }

  // ---- System ---------------------------------------------------------
  uint64_t MonotonicMs() override { return ::GetTickCount64(); }
  LocalDateTime LocalNow() override;
  std::string ModulePath() override;
  // The program's own path, read once, whatever its length and characters.
  static const std::filesystem::path& ProgramPath();
  // Text between the system's wide form and the ANSI code page (characters
  // the code page lacks become its default character).
  static std::string AnsiText(const std::wstring& wide);
  static std::wstring WideText(const std::string& ansi);
  bool ShowErrorBox(const std::string& caption, const std::string& text) override;
  std::unique_ptr<SettingsProfile> OpenSettings() override;
  FileSystem& Files() override { return files_; }

 protected:
  Rect ClientRect() override { return Rect{0, 0, imageWidth_, imageHeight_}; }
  void PresentPaint() override { Present(); }
  void GatherInput() override;
  void WaitForEvents(int timeoutMs) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleNative(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static uint8_t HeldModifiers();
  void PostNative(UINT message, WPARAM wParam, LPARAM lParam);
  // The pump's phrase wait, waking also when endEvent is signalled (may be
  // nullptr) and, when lookAgainMs > 0, at least that often, for a player
  // whose end may come without any message.
  SpeechWaitEnd WaitForWatchedPhrase(PhraseInProgress& phrase, uint64_t limitMs, HANDLE endEvent,
                                     int lookAgainMs);

  bool ResizeImage(int width, int height);
  void MarkDrawn(const RECT& area);
  void Present();
  void ShowImage(HDC target, const RECT& area);
  HFONT CurrentFont() const;
  DWORD WindowStyle() const { return WS_OVERLAPPEDWINDOW; }

  // AudioOutput, for the speech command language (win32_sound.cpp): the
  // speech file open as a multimedia device, its spans played there.
  std::variant<std::unique_ptr<audio::WaveSource>, audio::WaveFileError> OpenWaveFile(
      std::string_view name) override;
  audio::SpanStart PlaySpan(audio::WaveSource& file, int64_t from, int64_t to) override;
  SpeechWaitEnd WaitForSpan(uint64_t limitMs) override;
  void StopSpan() override;
  bool PlayTone(audio::PcmClip clip, bool loop, bool wait) override;
  void StopTone() override;

  // Where the file an open command names is: the current folder, then
  // beside the program; empty when in neither.
  static std::filesystem::path SpeechFilePath(const std::string& name);
  // Says once, on standard error (unless the command language names the
  // fault) and in a box, that the game goes on without its speech, and why.
  void TellNoSpeech(const std::string& file, const std::string& fault, const wchar_t* boxText);
  // Away from the normal speed or speech volume.
  bool SpeechIsRendered() const;
  // The span rendered into a file of its own, played in its place; nullptr
  // where the span is to play from the speech file instead.
  // name: where the file was found, for messages.
  std::unique_ptr<RenderedSpeechFile> RenderSpan(audio::WaveSource& file, const std::string& deviceAlias,
                                                 const std::string& name, int64_t from, int64_t to);
  void ReportRenderFailure(const std::string& why);

  // Held while the game runs: the installer and the uninstaller refuse to
  // touch the files of a running game.
  OwnedHandle runningMarker_;
  MessageWait pumpWait_;
  // What the phrase being waited for adds to the pump's sleep.
  HANDLE phraseEnd_ = nullptr;
  int phraseLookAgainMs_ = 0;
  HINSTANCE instance_;
  ATOM windowClass_ = 0;
  HWND window_ = nullptr;
  bool destroying_ = false;
  std::string lastError_;
  Win32FileSystem files_;

  // The client area's image and the device context it is selected into
  // (the console font is selected there as well); the context goes first.
  BitmapPtr image_;
  FontPtr consoleFont_;
  MemoryDc imageDc_{nullptr};  // compatible with the screen
  int imageWidth_ = 0, imageHeight_ = 0;
  RECT drawn_{0, 0, 0, 0};  // changed since the window last showed the image
  FontRequest consoleRequest_;
  bool usingConsoleFont_ = false;

  // The magnifier's snapshot, with a context of its own.
  BitmapPtr snapshot_;
  std::unique_ptr<MemoryDc> snapshotDc_;

  MinMaxInfo limits_{};
  bool limitsKnown_ = false;
  bool caretExists_ = false;
  bool rightButtonCaptured_ = false;
  SoundSettings sound_;
  audio::SpeechCommands commands_{*this, std::cerr};
  int devicesOpened_ = 0;     // each open device's alias is a new one
  std::string playingAlias_;  // the device of the span started last
  uint64_t playingMs_ = 0;    // and its length as it plays
  uint64_t playStartedMs_ = 0;  // and when it was asked to play
  bool renderFailureReported_ = false;
  bool noSpeechTold_ = false;
  std::vector<uint8_t> toneImage_;  // the scaled copy the system may be playing
  // The running screen reader, else the Windows voice, opened at the first
  // phrase it is to say; once missing, never asked again (the game's own
  // voice speaks).  screenReader_ is textVoice_ when it is the screen
  // reader's, for the window's WM_GETOBJECT.
  std::unique_ptr<TextVoice> textVoice_;
  ScreenReaderNotifier* screenReader_ = nullptr;
  bool textVoiceMissing_ = false;
};

}  // namespace pinorama::platform
