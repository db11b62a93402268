#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <utility>

#include "platform/mci_command.h"

namespace pinorama::platform {
namespace {

// Tone buffers are under 12 KB; anything claiming more than this is garbage.
constexpr uint32_t kMaxWaveBytes = 16u << 20;
constexpr size_t kWaveHeaderBytes = 44;
constexpr uint8_t kLowLevel = 96;

uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

int ClampSize(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The frequency a square wave of the tone layout sounds at: how many low
// halves start in the data, over the data's duration at 11025 samples/s.
int MeasureHz(const uint8_t* data, uint32_t size) {
  if (size == 0) return 0;
  uint64_t periods = 0;
  for (uint32_t i = 0; i < size; ++i) {
    if (data[i] == kLowLevel && (i == 0 || data[i - 1] != kLowLevel)) ++periods;
  }
  const uint64_t scaled = periods * 11025u;
  return static_cast<int>((2 * scaled + size) / (2 * uint64_t{size}));
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options) : options_(std::move(options)) {}

// ---- Script -------------------------------------------------------------

void HeadlessPlatform::Script(const ScriptedMessage& message) {
  auto at = std::upper_bound(
      pending_.begin(), pending_.end(), message.atMs,
      [](uint64_t atMs, const ScriptedMessage& queued) { return atMs < queued.atMs; });
  pending_.insert(at, message);
}

void HeadlessPlatform::Script(const std::vector<ScriptedMessage>& messages) {
  for (const ScriptedMessage& message : messages) Script(message);
}

void HeadlessPlatform::ReleaseDueMessages() {
  auto due = pending_.begin();
  while (due != pending_.end() && due->atMs <= nowMs_) {
    Post(due->message, due->modifiers);
    ++due;
  }
  pending_.erase(pending_.begin(), due);
}

std::vector<std::string> HeadlessPlatform::LogLines(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const LogEntry& entry : log_) {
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

void HeadlessPlatform::WaitForMessage() {
  ReleaseDueMessages();
  if (HasMessageReady()) return;
  if (pending_.empty()) throw ScriptExhausted();
  nowMs_ = std::max(nowMs_, pending_.front().atMs);
  ReleaseDueMessages();
}

// ---- Window -------------------------------------------------------------

bool HeadlessPlatform::SelectConsoleFont(const FontRequest* request) {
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
  info.maxSize = Point{m.screenWidth + 2 * m.frameX, m.screenHeight + 2 * m.frameY};
  info.maxPosition = Point{-m.frameX, -m.frameY};
  info.minTrackSize = Point{112 + 2 * m.frameX, m.caption + 2 * m.frameY};
  info.maxTrackSize = Point{m.screenWidth + 2 * m.frameX + 12, m.screenHeight + 2 * m.frameY + 12};
  Send(Message{msg::GetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info)});
  lastMinMax_ = info;
  return info;
}

Point HeadlessPlatform::CurrentWindowSize() const {
  return maximized_ ? maximizedSize_ : windowSize_;
}

bool HeadlessPlatform::OpenWindow(const std::string& title, int width, int height) {
  if (!options_.canCreateWindow) return false;
  Record("create " + std::to_string(width) + "x" + std::to_string(height));
  title_ = title;
  windowExists_ = true;
  maximized_ = false;
  focused_ = false;
  // As on Windows, the size asked for is held to the tracking limits that the
  // procedure sets.
  const MinMaxInfo info = QueryMinMaxInfo();
  windowSize_ = Point{ClampSize(width, info.minTrackSize.x, info.maxTrackSize.x),
                      ClampSize(height, info.minTrackSize.y, info.maxTrackSize.y)};
  if (Send(Message{msg::Create, 0, 0}) == -1) {
    windowExists_ = false;
    return false;
  }
  return true;
}

void HeadlessPlatform::ShowConsoleWindow(bool maximized) {
  Record(maximized ? "show max" : "show normal");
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
  return Rect{0, 0, std::max(0, size.x - 2 * m.frameX),
              std::max(0, size.y - 2 * m.frameY - m.caption)};
}

// ---- Drawing ------------------------------------------------------------

Rect HeadlessPlatform::BeginRepaint() {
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
  caretVisible_ = caretExists_;
}

void HeadlessPlatform::DestroyCaretBar() {
  Record("caret destroy");
  caretExists_ = false;
  caretVisible_ = false;
}

void HeadlessPlatform::Beep(unsigned type) { Record("beep " + std::to_string(type)); }

// ---- Sound --------------------------------------------------------------

unsigned HeadlessPlatform::SendSpeechCommand(const char* command, char* reply,
                                             unsigned replyCapacity) {
  const std::string text = command != nullptr ? command : "";
  Record("mci " + text);
  if (reply != nullptr && replyCapacity > 0) reply[0] = '\0';

  const std::optional<MciCommand> parsed = ParseMciCommand(text);
  if (!parsed) return kMciErrorUnrecognizedCommand;
  const std::string alias = Lower(parsed->alias);
  const auto open = std::find(openAliases_.begin(), openAliases_.end(), alias);
  const bool isOpen = open != openAliases_.end();

  switch (parsed->verb) {
    case MciCommand::Verb::Open:
      if (!options_.speechFilePresent) return kMciErrorFileNotFound;
      if (isOpen) return kMciErrorDuplicateAlias;
      openAliases_.push_back(alias);
      return 0;
    case MciCommand::Verb::SetTimeFormatSamples:
      return isOpen ? 0 : kMciErrorInvalidDeviceName;
    case MciCommand::Verb::Play: {
      if (!isOpen) return kMciErrorInvalidDeviceName;
      if (parsed->from >= parsed->to || parsed->to > options_.speechFileSamples) {
        return kMciErrorOutOfRange;
      }
      const uint64_t samples = static_cast<uint64_t>(parsed->to - parsed->from);
      const uint64_t durationMs =
          options_.speechSampleRate > 0
              ? samples * 1000u / static_cast<uint64_t>(options_.speechSampleRate)
              : 0;
      spans_.push_back(SpanPlayed{parsed->from, parsed->to, nowMs_, nowMs_ + durationMs});
      // Without "wait" the span plays on while the caller goes on.
      if (parsed->wait) nowMs_ += durationMs;
      return 0;
    }
    case MciCommand::Verb::Close:
      if (!isOpen) return kMciErrorInvalidDeviceName;
      openAliases_.erase(open);
      return 0;
  }
  return kMciErrorUnrecognizedCommand;
}

bool HeadlessPlatform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  if (wave == nullptr) {
    Record("tone stop");
    if (toneSounding_) {
      tones_.back().stopMs = nowMs_;
      toneSounding_ = false;
    }
    return true;
  }
  if (std::memcmp(wave, "RIFF", 4) != 0 || std::memcmp(wave + 8, "WAVE", 4) != 0) return false;
  const uint32_t riffSize = ReadLe32(wave + 4);
  if (riffSize < kWaveHeaderBytes - 8 || riffSize > kMaxWaveBytes) return false;
  const size_t length = size_t{8} + riffSize;

  ToneRecord tone;
  tone.wave.assign(wave, wave + length);
  const uint32_t dataSize = std::min<uint32_t>(
      ReadLe32(wave + 40), static_cast<uint32_t>(length - kWaveHeaderBytes));
  tone.hz = MeasureHz(wave + kWaveHeaderBytes, dataSize);
  tone.startMs = nowMs_;
  tone.flags = flags;

  if (toneSounding_) tones_.back().stopMs = nowMs_;
  Record("tone " + std::to_string(tone.hz));
  tones_.push_back(std::move(tone));
  toneSounding_ = true;
  return true;
}

// ---- System -------------------------------------------------------------

void HeadlessPlatform::SleepMs(unsigned milliseconds) {
  Record("sleep " + std::to_string(milliseconds));
  nowMs_ += milliseconds;
}

void HeadlessPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  Record("errorbox " + caption + "|" + text);
  std::cerr << caption << ": " << text << '\n';
}

}  // namespace pinorama::platform
