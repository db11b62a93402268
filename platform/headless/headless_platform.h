// A platform with no display and no sound card, for tests: a virtual clock
// that only sleeps, phrases and scripted input move forward; scripted input
// as the Windows messages a keyboard would produce; and a record of every
// call that is seen or heard.
//
// Implements: GatherInput (the scripted messages due by the virtual clock)
//   and WaitForEvents (moves the clock to the next scripted message, the
//   playing phrase's end or loss, or the time limit), the window and its
//   size limits as Windows proposes them, drawing and sound as records, the
//   system calls from the options.
// From the pump / shared pieces: WaitForMessage, SleepMs and the phrase wait
//   (event_pump.h), the speech command language (audio/speech_commands.h),
//   sndPlaySound's rules (audio/audio_output.h), the message queue.
// Cannot: show or sound anything; a wait for input when the script has no
//   more throws ScriptExhausted instead of waiting for ever.
#pragma once

#include <cstdint>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/audio_output.h"
#include "platform/audio/speech_commands.h"
#include "platform/event_pump.h"
#include "platform/native_file_system.h"

namespace pinorama::platform {

// Thrown by WaitForMessage when the script has no more input: the program would
// wait for ever.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("headless script has no more input") {}
};

struct HeadlessOptions {
  SystemMetrics metrics{4, 4, 19, 1024, 768};
  // A Windows-like 9 x 22 face by default.
  FontMetrics font{22, 17, 0, 9, 9, 0};
  FontMetrics stockFont{16, 12, 0, 8, 8, 0};
  bool speechFilePresent = true;    // "open ajj.dat" succeeds
  long speechFileSamples = 3600000; // plays past this end fail; room for every phrase
  int speechSampleRate = audio::kSpeechFileSampleRate;  // another rate is refused at "open"
  // Faults of the audio output: a device that never reports a span's end
  // (the wait then runs to its bound), and one lost this long into every
  // span.
  bool spanEndReported = true;
  std::optional<uint64_t> deviceLostAfterMs;
  std::optional<std::string> settings;  // QUORVA.INI text
  LocalDateTime now{2009, 3, 9, 1, 14, 5, 30, 0};
  std::string modulePath = "/usr/games/pinorama";
  bool canCreateWindow = true;
  // Whether the system shows error boxes; without, the console draws one.
  bool systemErrorBox = true;
  bool activeWindow = true;
  Point windowPosition{0, 0};
};

// One scripted message, available from virtual time atMs on.
struct ScriptedMessage {
  Message message;
  uint8_t modifiers = 0;  // kMod* bits
  uint64_t atMs = 0;
};

struct LogEntry {
  uint64_t timeMs;
  // "mci <command>", "tone <hz>", "tone stop", "sleep <ms>", "beep <type>",
  // "title <text>", "errorbox <caption>|<text>", "create <w>x<h>",
  // "show max" / "show normal", "destroy", "caret create <w> <h>",
  // "caret pos <x> <y>", "caret show", "caret destroy".
  std::string what;
};

struct DrawCall {
  enum class Kind { Text, Fill, Copy, Capture, Stretch, ReleaseImage } kind;
  int x = 0, y = 0;          // Text: position; Copy: destination
  std::string bytes;         // Text
  Rgb text{}, background{};  // Text; Fill uses text as its colour
  Rect rect{};               // Fill, Copy source, Capture (0,0,w,h), Stretch source
  Rect dest{};               // Stretch
  bool inPaint = false;
};

struct SpanPlayed {
  long from = 0, to = 0;  // samples
  // endMs: when a wait for it ended it.  The span lasts (to - from) * 100 /
  // tempo samples at the speech tempo.
  uint64_t startMs = 0, endMs = 0;
  bool cut = false;  // by a key (SoundSettings::keyCutsSpeech)
};

struct ToneRecord {
  int hz = 0;  // measured from the wave's periods; 0 when nothing is audible
  uint64_t startMs = 0;
  std::optional<uint64_t> stopMs;
  std::vector<uint8_t> wave;  // the RIFF image as handed over
  unsigned flags = 0;
};

class HeadlessPlatform : public EventPumpPlatform,
                         private audio::AudioOutput,
                         private PhraseInProgress {
 public:
  explicit HeadlessPlatform(HeadlessOptions options = {});

  // ---- Script ---------------------------------------------------------
  void Script(const ScriptedMessage& message);
  void Script(const std::vector<ScriptedMessage>& messages);
  // Virtual time now.
  uint64_t Now() const { return nowMs_; }
  // Whether scripted messages are still to come.
  bool ScriptPending() const { return !pending_.empty(); }

  // ---- Records --------------------------------------------------------
  const std::vector<LogEntry>& Log() const { return log_; }
  // Log entries starting with prefix, prefix removed.
  std::vector<std::string> LogLines(const std::string& prefix) const;
  const std::vector<DrawCall>& Draws() const { return draws_; }
  void ClearDraws() { draws_.clear(); }
  const std::vector<SpanPlayed>& Spans() const { return spans_; }
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  const std::optional<MinMaxInfo>& LastMinMaxInfo() const { return lastMinMax_; }
  bool WindowExists() const { return windowExists_; }
  bool Maximized() const { return maximized_; }
  std::string Title() const { return title_; }
  bool CaretVisible() const { return caretVisible_; }
  Point CaretPos() const { return caretPos_; }
  Point CaretSize() const { return caretSize_; }
  bool ToneSounding() const { return toneSounding_; }
  const std::optional<FontRequest>& SelectedFont() const { return selectedFont_; }

  // ---- Knobs tests turn -----------------------------------------------
  HeadlessOptions& Options() { return options_; }
  // nullptr goes back to the real file system.
  void SetFileSystem(FileSystem* files) { files_ = files; }
  // Asks the procedure for the size limits and applies them, as a user
  // dragging the frame would; returns the outer size the window gets.
  Point ResizeWindow(int width, int height);

  // ---- Platform -------------------------------------------------------
  Rect BeginRepaint() override;
  void EndRepaint() override;
  SystemMetrics DisplayMetrics() override { return options_.metrics; }
  bool SelectConsoleFont(const FontRequest* request) override;
  FontMetrics CurrentFontMetrics() override;
  bool OpenWindow(const std::string& title, int width, int height) override;
  void ShowConsoleWindow(bool maximized) override;
  void SetWindowTitle(const std::string& title) override;
  void CloseConsoleWindow() override;
  bool WindowHasFocus() override { return options_.activeWindow; }
  Rect WindowFrame() override;
  std::string LastError() override { return "no window can be created"; }
  void BeginDraw() override { inDraw_ = true; }
  void EndDraw() override { inDraw_ = false; }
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
  void Beep(unsigned type) override;
  unsigned SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) override;
  bool PlayWaveImage(const uint8_t* wave, unsigned flags) override;
  SpeechWaitEnd LastSpeechWaitEnd() override { return speech_.LastWaitEnd(); }
  void ApplySoundSettings(const SoundSettings& settings) override;
  const SoundSettings& AppliedSoundSettings() const { return sound_; }
  // Recorded, then slept on the virtual clock.
  void SleepMs(unsigned milliseconds) override;
  uint64_t MonotonicMs() override { return nowMs_; }
  LocalDateTime LocalNow() override { return options_.now; }
  std::string ModulePath() override { return options_.modulePath; }
  bool ShowErrorBox(const std::string& caption, const std::string& text) override;
  std::unique_ptr<SettingsProfile> OpenSettings() override {
    return std::make_unique<TextProfile>(options_.settings);
  }
  FileSystem& Files() override { return files_ != nullptr ? *files_ : nativeFiles_; }

 protected:
  Rect ClientRect() override;
  // Scripted messages whose time has come are queued.
  void GatherInput() override;
  // The clock jumps to the next scripted message, the playing phrase's end
  // or loss, or the time limit, whichever comes first.  Without a limit only
  // input can end the wait: with no more of it in the script, throws
  // ScriptExhausted (the program would wait for ever).
  void WaitForEvents(int timeoutMs) override;

 private:
  // AudioOutput: the speech file is a stand-in of the options' length and
  // rate; spans and tones are recorded, and waiting moves the clock.
  std::variant<std::unique_ptr<audio::WaveSource>, audio::WaveFileError> OpenWaveFile(
      std::string_view name) override;
  audio::SpanStart PlaySpan(audio::WaveSource& file, int64_t from, int64_t to) override;
  SpeechWaitEnd WaitForSpan(uint64_t limitMs) override;
  void StopSpan() override {}
  bool PlayTone(audio::PcmClip clip, bool loop, bool wait) override;
  void StopTone() override;
  // PhraseInProgress: the span started last, on the virtual clock.
  PhraseProgress Progress() override;

  void Record(std::string what);
  // Asks the procedure for the size limits, starting from what Windows
  // would propose for this display.
  MinMaxInfo QueryMinMaxInfo();
  Point CurrentWindowSize() const;

  HeadlessOptions options_;
  SoundSettings sound_;
  uint64_t nowMs_ = 0;
  std::vector<ScriptedMessage> pending_;  // ordered by atMs, stable
  std::vector<LogEntry> log_;
  std::vector<DrawCall> draws_;
  std::vector<SpanPlayed> spans_;
  std::vector<ToneRecord> tones_;
  std::optional<MinMaxInfo> lastMinMax_;
  std::optional<FontRequest> selectedFont_;
  bool fontIsConsoleFont_ = false;
  bool windowExists_ = false;
  bool maximized_ = false;
  bool inDraw_ = false;
  bool inPaint_ = false;
  bool focused_ = false;
  std::string title_;
  bool caretExists_ = false;
  bool caretVisible_ = false;
  Point caretPos_{};
  Point caretSize_{};
  bool toneSounding_ = false;
  Point windowSize_{};
  Point maximizedSize_{};
  Point maximizedPosition_{};
  audio::SpeechCommands speech_{*this, std::cerr};
  // When the span started last ends (nullopt: the device never says) and
  // when its device is lost (nullopt: never).
  std::optional<uint64_t> spanEndMs_;
  std::optional<uint64_t> deviceLostMs_;
  const uint8_t* toneImage_ = nullptr;  // the image PlayWaveImage hands on
  unsigned toneFlags_ = 0;
  NativeFileSystem nativeFiles_;
  FileSystem* files_ = &nativeFiles_;
};

}  // namespace pinorama::platform
