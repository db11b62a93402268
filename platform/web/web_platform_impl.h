// The browser platform's class, shared by the files that define its
// members: web_platform.cpp (window and drawing), web_waits.cpp (input and
// every wait), web_sound.cpp (speech and tones) and web_system.cpp.  Not for
// use outside the browser backend.
//
// Implements: GatherInput (the page's queued key, pointer and focus events
//   as window messages) and WaitForEvents (a promise, through Asyncify, that
//   a page event, a sound's end, the wake or a timer resolves); the window
//   as the page's 25 rows of text over an 80 x 25 grid of virtual cells
//   (only changed rows are sent), its title the document's; drawing on the
//   grid, the magnifier the game area scaled by the page; speech and tones
//   through WebAudio (each phrase its span of the page's decoded copy of the
//   speech file), the default beep's clip; the page's clock, the results
//   file in the browser's storage, the settings from the page's form.
// From the pump / shared pieces: WaitForMessage, SleepMs, the phrase wait
//   with its order of reasons and the idle release (event_pump.h: the audio
//   context is suspended while a wait for a key goes on without sound); the
//   speech command language (audio/speech_commands.h) over this backend's
//   AudioOutput; the message queue, painting and the opening of a
//   screen-sized window (MessageQueuePlatform).
// Cannot: show a box of the system's (ShowErrorBox answers false and the
//   console draws the box in the screen); sound before the player's "Jogar"
//   (browsers start audio only in a gesture of the player's); wait for a screen
//   reader's phrase: with VOZ=LEITOR its text goes to the page's live region
//   and is answered as heard at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_output.h"
#include "platform/audio/speech_commands.h"
#include "platform/cell_grid.h"
#include "platform/event_pump.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_rows.h"
#include "platform/web/stored_files.h"

namespace pinorama::platform {

class WebPlatform final : public EventPumpPlatform,
                          private audio::AudioOutput,
                          private PhraseInProgress,
                          private IdleSoundDevice,
                          private FileStore {
 public:
  // The console's pixels: a cell of the screen is this large.
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 16;

  WebPlatform();
  ~WebPlatform() override;

  // ---- Window ---------------------------------------------------------
  SystemMetrics DisplayMetrics() override;
  bool SelectConsoleFont(const FontRequest* request) override;
  FontMetrics CurrentFontMetrics() override;
  bool OpenWindow(const std::string& title, int width, int height) override;
  void ShowConsoleWindow(bool maximized) override;
  void SetWindowTitle(const std::string& title) override;
  void CloseConsoleWindow() override;
  bool WindowHasFocus() override { return windowOpen_ && focused_; }
  Rect WindowFrame() override { return ClientRect(); }
  std::string LastError() override { return lastError_; }

  // ---- Drawing --------------------------------------------------------
  void BeginDraw() override {}
  void EndDraw() override {}
  void DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                   Rgb background) override;
  void FillArea(const Rect& rect, Rgb colour) override;
  void CopyPixels(const Rect& source, int destX, int destY) override;
  void CaptureWindowImage(int /*width*/, int /*height*/) override {}
  void DrawStretchedImage(const Rect& source, const Rect& dest) override;
  void ReleaseWindowImage() override;
  void CreateCaretBar(int /*width*/, int /*height*/) override { caretExists_ = true; }
  void MoveCaret(int x, int y) override { caret_ = Point{x, y}; }
  void ShowCaretBar() override { caretShown_ = caretExists_; }
  void DestroyCaretBar() override { caretExists_ = caretShown_ = false; }
  // The system's short default beep, at the tones' volume.
  void Beep(unsigned type) override;

  // ---- Sound ----------------------------------------------------------
  unsigned SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) override;
  bool PlayWaveImage(const uint8_t* wave, unsigned flags) override;
  SpeechWaitEnd LastSpeechWaitEnd() override { return commands_.LastWaitEnd(); }
  // With the screen reader's voice: the text goes to the page's live
  // region and is not waited for (the page cannot know when the screen
  // reader is done); a queued end request is still answered at once.
  std::optional<SpeechWaitEnd> SayPhraseText(std::string_view text) override;
  void ApplySoundSettings(const SoundSettings& settings) override;

  // ---- System ---------------------------------------------------------
  uint64_t MonotonicMs() override;
  LocalDateTime LocalNow() override;
  std::string ModulePath() override { return "pinorama"; }
  // The page has no box of its own: the console draws one in the screen.
  bool ShowErrorBox(const std::string& caption, const std::string& text) override;
  std::unique_ptr<SettingsProfile> OpenSettings() override;
  FileSystem& Files() override { return files_; }

 protected:
  Rect ClientRect() override;
  void GatherInput() override;
  void WaitForEvents(int timeoutMs) override;
  void BeforeSleep() override { Present(); }
  IdleSoundDevice* SoundDevice() override { return this; }

 private:
  // AudioOutput
  std::variant<std::unique_ptr<audio::WaveSource>, audio::WaveFileError> OpenWaveFile(
      std::string_view name) override;
  audio::SpanStart PlaySpan(audio::WaveSource& file, int64_t from, int64_t to) override;
  SpeechWaitEnd WaitForSpan(uint64_t limitMs) override;
  void StopSpan() override;
  bool PlayTone(audio::PcmClip clip, bool loop, bool wait) override;
  void StopTone() override;
  // PhraseInProgress: the phrase started last.
  PhraseProgress Progress() override;
  // IdleSoundDevice: a running audio context renders silence for ever; a
  // game waiting for a key suspends it, and the next sound resumes it.
  bool DeviceOpen() const override;
  void ReleaseIdleDevice() override;
  // FileStore: the browser's storage.
  FileError Load(const std::string& name, std::optional<std::string>& bytes) override;
  FileError Store(const std::string& name, const std::string& bytes) override;

  // Sends the changed rows and the caret to the page.
  void Present();
  void PostKey(const ::PageInput& input);

  CellGrid grid_;
  ShownRows shownRows_;
  bool windowOpen_ = false;
  bool focused_ = false;
  bool caretExists_ = false;
  bool caretShown_ = false;
  Point caret_{};
  std::optional<Point> caretShownAt_;
  std::string lastError_;

  SoundSettings sound_;
  audio::SpeechCommands commands_;
  int phrase_ = 0;  // the number of the phrase started last
  int tone_ = 0;

  StoredFileSystem files_{*this};
};

}  // namespace pinorama::platform
