/*
 * Stands in for a real backend in tests, on a virtual clock. Scripted messages wait in pending_,
 * sorted by time, until GatherInput posts the ones nowMs_ has reached, and WaitForEvents moves
 * nowMs_ forward instead of sleeping: to the next message, span end or device loss. Window, caret,
 * beep, speech-command and sleep calls go into log_, draws into draws_, speech spans into spans_
 * and tones into tones_, for a test to read back. A span lasts its length stretched by the speech
 * tempo, and its end or device loss is only reported when the options ask for it.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <iostream>
#include <optional>
#include <utility>


namespace pinorama::platform {
namespace {

// The sample byte that MeasureHz counts as the low half of a tone's square wave.
constexpr uint8_t kLowLevel = 96;

int ClampSize(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The frequency a square wave of the tone layout sounds at: how many low
// halves start in the data, over the data's duration.
int MeasureHz(const uint8_t* data, uint32_t size, int rate) {
  // Empty data gives 0 Hz, which also keeps the division below from dividing by zero.
  if (size == 0) return 0;
  uint64_t periods = 0;
  for (uint32_t i = 0; i < size; ++i) {
    if (data[i] == kLowLevel && (i == 0 || data[i - 1] != kLowLevel)) ++periods;
  }
  const uint64_t scaled = periods * static_cast<uint64_t>(rate);
  // Rounds to the nearest value: 55 starts in 1001 bytes at 8000 Hz give (880000 + 1001) / 2002 =
  // 440, where the exact quotient is 439.56.
  return static_cast<int>((2 * scaled + size) / (2 * uint64_t{size}));
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options) : options_(std::move(options)) {}

// ---- Script -------------------------------------------------------------

void HeadlessPlatform::Script(const ScriptedMessage& message) {
  // upper_bound puts a message after any already scripted for the same time, so messages with
  // equal times keep the order they were scripted in.
  auto at = std::upper_bound(
      pending_.begin(), pending_.end(), message.atMs,
      [](uint64_t atMs, const ScriptedMessage& queued) { return atMs < queued.atMs; });
  pending_.insert(at, message);
}

void HeadlessPlatform::Script(const std::vector<ScriptedMessage>& messages) {
  for (const ScriptedMessage& message : messages) Script(message);
}

void HeadlessPlatform::GatherInput() {
  auto due = pending_.begin();
  // Posts every message that is due by the virtual clock, in time order, then erases them all in
  // one step.
  while (due != pending_.end() && due->atMs <= nowMs_) {
    Post(due->message, due->modifiers);
    ++due;
  }
  pending_.erase(pending_.begin(), due);
}

std::vector<std::string> HeadlessPlatform::LogLines(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const LogEntry& entry : log_) {
    // Keeps the entries that begin with prefix and returns them without it; an empty prefix
    // returns every entry.
    if (entry.what.compare(0, prefix.size(), prefix) == 0) {
      lines.push_back(entry.what.substr(prefix.size()));
    }
  }
  return lines;
}

void HeadlessPlatform::Record(std::string what) {
  log_.push_back(LogEntry{nowMs_, std::move(what)});
}

// ---- Messages -----------------------------------------------------------

void HeadlessPlatform::WaitForEvents(int timeoutMs) {
  // With no limit, the clock jumps straight to the next scripted message; with none left the
  // script is exhausted, and the run ends by the exception instead of waiting forever.
  if (timeoutMs == kNoTimeLimit) {
    // A sound that ends makes no message: only input ends this wait.
    if (pending_.empty()) throw ScriptExhausted();
    // max keeps the clock from going back for a message scripted in the past.
    nowMs_ = std::max(nowMs_, pending_.front().atMs);
    return;
  }
  // A negative limit counts as 0; the clock then moves to the earliest of the limit, the next
  // message, and a span end or device loss that is still ahead.
  uint64_t wakeMs = nowMs_ + static_cast<uint64_t>(std::max(timeoutMs, 0));
  if (!pending_.empty()) wakeMs = std::min(wakeMs, std::max(nowMs_, pending_.front().atMs));
  for (const std::optional<uint64_t>& change : {spanEndMs_, deviceLostMs_}) {
    if (change && *change > nowMs_) wakeMs = std::min(wakeMs, *change);
  }
  nowMs_ = wakeMs;
}

// ---- Window -------------------------------------------------------------

bool HeadlessPlatform::SelectConsoleFont(const FontRequest* request) {
  // No request means the stock font, whose metrics CurrentFontMetrics then reports.
  if (request == nullptr) {
    selectedFont_.reset();
    fontIsConsoleFont_ = false;
  } else {
    selectedFont_ = *request;
    fontIsConsoleFont_ = true;
  }
  return true;
}

FontMetrics HeadlessPlatform::CurrentFontMetrics() {
  return fontIsConsoleFont_ ? options_.font : options_.stockFont;
}

MinMaxInfo HeadlessPlatform::QueryMinMaxInfo() {
  const SystemMetrics& m = options_.metrics;
  MinMaxInfo info;
  // Defaults come from the metrics: with frameX 4 and screenWidth 640, the maximized window is 648
  // wide at x = -4, so its frame lies off the screen.
  info.maxSize = Point{m.screenWidth + 2 * m.frameX, m.screenHeight + 2 * m.frameY};
  info.maxPosition = Point{-m.frameX, -m.frameY};
  info.minTrackSize = Point{112 + 2 * m.frameX, m.caption + 2 * m.frameY};
  info.maxTrackSize = Point{m.screenWidth + 2 * m.frameX + 12, m.screenHeight + 2 * m.frameY + 12};
  // AskSizeLimits may change the defaults; its answer is both returned and kept in lastMinMax_.
  const MinMaxInfo limits = AskSizeLimits(info);
  lastMinMax_ = limits;
  return limits;
}

Point HeadlessPlatform::CurrentWindowSize() const {
  return maximized_ ? maximizedSize_ : windowSize_;
}

bool HeadlessPlatform::OpenWindow(const std::string& title, int width, int height) {
  // With window creation turned off, nothing is recorded and no window exists.
  if (!options_.canCreateWindow) return false;
  Record("create " + std::to_string(width) + "x" + std::to_string(height));
  title_ = title;
  windowExists_ = true;
  // A new window starts unfocused and not maximized, so the first ShowConsoleWindow sends
  // msg::SetFocus.
  maximized_ = false;
  focused_ = false;
  // As on Windows, the size asked for is held to the tracking limits that the
  // procedure sets.
  const MinMaxInfo info = QueryMinMaxInfo();
  windowSize_ = Point{ClampSize(width, info.minTrackSize.x, info.maxTrackSize.x),
                      ClampSize(height, info.minTrackSize.y, info.maxTrackSize.y)};
  // A Create answered with -1 fails the open and leaves no window.
  if (Send(Message{msg::Create, 0, 0}) == -1) {
    windowExists_ = false;
    return false;
  }
  return true;
}

void HeadlessPlatform::ShowConsoleWindow(bool maximized) {
  Record(maximized ? "show max" : "show normal");
  // Only a maximize takes new limits; showing normal keeps the size set by OpenWindow or
  // ResizeWindow.
  if (maximized) {
    const MinMaxInfo info = QueryMinMaxInfo();
    maximizedSize_ = info.maxSize;
    maximizedPosition_ = info.maxPosition;
  }
  maximized_ = maximized;
  Invalidate(nullptr, true);
  // Showing activates the window, which then gets the keyboard focus.
  if (windowExists_ && options_.activeWindow && !focused_) {
    focused_ = true;
    Send(Message{msg::SetFocus, 0, 0});
  }
}

Point HeadlessPlatform::ResizeWindow(int width, int height) {
  if (!windowExists_) return windowSize_;
  const MinMaxInfo info = QueryMinMaxInfo();
  windowSize_ = Point{ClampSize(width, info.minTrackSize.x, info.maxTrackSize.x),
                      ClampSize(height, info.minTrackSize.y, info.maxTrackSize.y)};
  maximized_ = false;
  Invalidate(nullptr, true);
  return windowSize_;
}

void HeadlessPlatform::SetWindowTitle(const std::string& title) {
  Record("title " + title);
  title_ = title;
}

void HeadlessPlatform::CloseConsoleWindow() {
  // Recorded even when there is no window to close.
  Record("destroy");
  if (!windowExists_) return;
  // Marked gone first so that a procedure destroying again from msg::Destroy
  // does not recurse.
  windowExists_ = false;
  focused_ = false;
  caretExists_ = false;
  caretVisible_ = false;
  SendDestroy();
}

Rect HeadlessPlatform::WindowFrame() {
  const Point origin = maximized_ ? maximizedPosition_ : options_.windowPosition;
  const Point size = CurrentWindowSize();
  return Rect{origin.x, origin.y, origin.x + size.x, origin.y + size.y};
}

Rect HeadlessPlatform::ClientRect() {
  const SystemMetrics& m = options_.metrics;
  const Point size = CurrentWindowSize();
  // The client area is the window less two frames and the caption, and never negative: 648 x 480
  // with frames of 4 and a caption of 19 leaves 640 x 453.
  return Rect{0, 0, std::max(0, size.x - 2 * m.frameX),
              std::max(0, size.y - 2 * m.frameY - m.caption)};
}

// ---- Drawing ------------------------------------------------------------

Rect HeadlessPlatform::BeginRepaint() {
  // inPaint_ marks each draw recorded between BeginRepaint and EndRepaint, so that tests can tell
  // painted draws from the others.
  inPaint_ = true;
  return MessageQueuePlatform::BeginRepaint();
}

void HeadlessPlatform::EndRepaint() {
  MessageQueuePlatform::EndRepaint();
  inPaint_ = false;
}

void HeadlessPlatform::DrawTextRun(int x, int y, const uint8_t* bytes, int count, Rgb text,
                                   Rgb background) {
  DrawCall call{};
  call.kind = DrawCall::Kind::Text;
  call.x = x;
  call.y = y;
  // The bytes are copied only for a non-null run of positive length; otherwise the call is
  // recorded with no text.
  if (bytes != nullptr && count > 0) {
    call.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
  }
  call.text = text;
  call.background = background;
  call.inPaint = inPaint_;
  draws_.push_back(std::move(call));
}

void HeadlessPlatform::FillArea(const Rect& rect, Rgb colour) {
  DrawCall call{};
  call.kind = DrawCall::Kind::Fill;
  call.rect = rect;
  call.text = colour;
  call.inPaint = inPaint_;
  draws_.push_back(std::move(call));
}

void HeadlessPlatform::CopyPixels(const Rect& source, int destX, int destY) {
  DrawCall call{};
  call.kind = DrawCall::Kind::Copy;
  call.rect = source;
  call.x = destX;
  call.y = destY;
  call.inPaint = inPaint_;
  draws_.push_back(std::move(call));
}

void HeadlessPlatform::CaptureWindowImage(int width, int height) {
  DrawCall call{};
  call.kind = DrawCall::Kind::Capture;
  call.rect = Rect{0, 0, width, height};
  call.inPaint = inPaint_;
  draws_.push_back(std::move(call));
}

void HeadlessPlatform::DrawStretchedImage(const Rect& source, const Rect& dest) {
  DrawCall call{};
  call.kind = DrawCall::Kind::Stretch;
  call.rect = source;
  call.dest = dest;
  call.inPaint = inPaint_;
  draws_.push_back(std::move(call));
}

void HeadlessPlatform::ReleaseWindowImage() {
  DrawCall call{};
  call.kind = DrawCall::Kind::ReleaseImage;
  call.inPaint = inPaint_;
  draws_.push_back(std::move(call));
}

void HeadlessPlatform::CreateCaretBar(int width, int height) {
  Record("caret create " + std::to_string(width) + " " + std::to_string(height));
  caretExists_ = true;
  caretVisible_ = false;
  caretSize_ = Point{width, height};
}

void HeadlessPlatform::MoveCaret(int x, int y) {
  Record("caret pos " + std::to_string(x) + " " + std::to_string(y));
  caretPos_ = Point{x, y};
}

void HeadlessPlatform::ShowCaretBar() {
  Record("caret show");
  // Showing has an effect only on a caret that has been created.
  caretVisible_ = caretExists_;
}

void HeadlessPlatform::DestroyCaretBar() {
  Record("caret destroy");
  caretExists_ = false;
  caretVisible_ = false;
}

void HeadlessPlatform::Beep(unsigned type) { Record("beep " + std::to_string(type)); }

// ---- Sound --------------------------------------------------------------

namespace {

// The speech file as the options describe it: 16-bit mono samples that are
// never read.
class StandInSpeechFile final : public audio::WaveSource {
 public:
  // Declares the frames as 16-bit mono samples after the header; negative frames give no data, and
  // Read yields nothing.
  StandInSpeechFile(long frames, int rate) {
    layout_.format = audio::SampleFormat::S16;
    layout_.channels = 1;
    layout_.rate = rate;
    layout_.dataOffset = audio::kWaveHeaderBytes;
    layout_.dataBytes = static_cast<uint64_t>(std::max(0L, frames)) * 2;
  }
  const audio::WaveLayout& Layout() const override { return layout_; }
  std::optional<audio::PcmClip> Read(int64_t, int64_t) override { return std::nullopt; }

 private:
  audio::WaveLayout layout_;
};

}  // namespace

unsigned HeadlessPlatform::SendSpeechCommand(const char* command, char* reply,
                                             unsigned replyCapacity) {
  // A null command is logged as an empty one; speech_.Run gets the command as passed.
  Record("mci " + std::string(command != nullptr ? command : ""));
  return speech_.Run(command, reply, replyCapacity);
}

std::variant<std::unique_ptr<audio::WaveSource>, audio::WaveFileError>
HeadlessPlatform::OpenWaveFile(std::string_view /*name*/) {
  // A non-positive rate counts as no file, which keeps PlaySpan from dividing by it.
  if (!options_.speechFilePresent || options_.speechSampleRate <= 0) {
    return audio::WaveFileError::Missing;
  }
  return std::make_unique<StandInSpeechFile>(options_.speechFileSamples,
                                             options_.speechSampleRate);
}

audio::SpanStart HeadlessPlatform::PlaySpan(audio::WaveSource& file, int64_t from, int64_t to) {
  // Stretched to the speech tempo: (to - from) * 100 / tempo samples, rounded.
  const auto tempo = static_cast<uint64_t>(std::max(sound_.speechTempoPercent, 1));
  const uint64_t samples = (static_cast<uint64_t>(to - from) * 100u + tempo / 2) / tempo;
  const uint64_t spanMs = samples * 1000u / static_cast<uint64_t>(file.Layout().rate);
  spans_.push_back(SpanPlayed{static_cast<long>(from), static_cast<long>(to), nowMs_,
                              nowMs_ + spanMs});
  spanEndMs_.reset();
  // Without spanEndReported the span never reports Heard, so the wait ends only by a key, an end
  // request, device loss or the limit.
  if (options_.spanEndReported) spanEndMs_ = nowMs_ + spanMs;
  deviceLostMs_.reset();
  // Device loss is timed from the start of the span.
  if (options_.deviceLostAfterMs) deviceLostMs_ = nowMs_ + *options_.deviceLostAfterMs;
  return audio::SpanStart::Started;
}

void HeadlessPlatform::ApplySoundSettings(const SoundSettings& settings) {
  sound_ = settings;
  speech_.SetSpeechTempo(settings.speechTempoPercent);
  EventPumpPlatform::ApplySoundSettings(settings);
}

SpeechWaitEnd HeadlessPlatform::WaitForSpan(uint64_t limitMs) {
  // This platform is itself the phrase it waits on; afterwards the last span records when the wait
  // ended and whether a key cut it.
  const SpeechWaitEnd reason = WaitForPhrase(*this, limitMs);
  if (!spans_.empty()) {
    spans_.back().endMs = nowMs_;
    spans_.back().cut = reason == SpeechWaitEnd::KeyPressed;
  }
  return reason;
}

PhraseProgress HeadlessPlatform::Progress() {
  // Heard is checked first, so a span whose end and device loss have both passed counts as heard.
  if (spanEndMs_ && nowMs_ >= *spanEndMs_) return PhraseProgress::Heard;
  if (deviceLostMs_ && nowMs_ >= *deviceLostMs_) return PhraseProgress::DeviceLost;
  return PhraseProgress::Playing;
}

bool HeadlessPlatform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  if (wave == nullptr) Record("tone stop");
  // The image and flags are kept for PlayTone, which records them with the tone; a null image
  // records a stop.
  toneImage_ = wave;
  toneFlags_ = flags;
  return audio::PlaySoundImage(*this, wave, flags);
}

void HeadlessPlatform::StopTone() {
  // Only a sounding tone gets a stop time, and only the last one recorded.
  if (toneSounding_) {
    tones_.back().stopMs = nowMs_;
    toneSounding_ = false;
  }
}

bool HeadlessPlatform::PlayTone(audio::PcmClip clip, bool /*loop*/, bool wait) {
  const std::optional<std::span<const uint8_t>> image = audio::WaveImageExtent(toneImage_);
  // Without a readable image, no tone is recorded and false is returned.
  if (!image) return false;
  ToneRecord tone;
  tone.wave.assign(image->begin(), image->end());
  // A frequency is measured only for 8-bit mono clips; all others record 0.
  tone.hz = clip.format == audio::SampleFormat::U8 && clip.channels == 1
                ? MeasureHz(clip.bytes.data(), static_cast<uint32_t>(clip.bytes.size()), clip.rate)
                : 0;
  tone.startMs = nowMs_;
  tone.flags = toneFlags_;
  Record("tone " + std::to_string(tone.hz));
  tones_.push_back(std::move(tone));
  toneSounding_ = true;
  if (wait) {
    // A waited tone moves the virtual clock past its length and then ends: 4000 frames at 8000 Hz
    // advance it by 500 ms.
    nowMs_ += clip.Frames() * 1000u / static_cast<uint64_t>(clip.rate);
    StopTone();
  }
  return true;
}

// ---- System -------------------------------------------------------------

void HeadlessPlatform::SleepMs(unsigned milliseconds) {
  Record("sleep " + std::to_string(milliseconds));
  // The base sleep moves the virtual clock through WaitForEvents and posts any scripted message
  // that falls due on the way.
  EventPumpPlatform::SleepMs(milliseconds);
}

bool HeadlessPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  Record("errorbox " + caption + "|" + text);
  std::cerr << caption << ": " << text << '\n';
  // The answer is the systemErrorBox option.
  return options_.systemErrorBox;
}

}  // namespace pinorama::platform
