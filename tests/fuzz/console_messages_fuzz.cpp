// Drives a console on the headless platform with arbitrary window messages
// and console calls, and checks after every call that the key queue, the
// cursor, the screen planes and the caret are in a possible state.
//
// Input layout:
//   byte 0: switches (see kFlag*).
//   settings: two bytes (Braille mode, magnifier factor), and with
//     kFlagRawSettings a length byte and that many bytes of settings text.
//   then records to the end.  A record byte below kFirstStep is a window
//   message: its kind, then wParam, modifier bits, delay, and for the mouse
//   two 16-bit coordinates.  Any other record byte is a console call with its
//   own arguments.  Every message is scripted first; the calls then run in
//   order, and a final wait takes what is left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace pinorama;
using platform::Message;
using platform::ScriptedMessage;

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int16_t Short() {
    const auto low = Byte();
    return static_cast<int16_t>(low | Byte() << 8);
  }
  std::string Bytes(size_t count) {
    std::string out;
    while (count-- > 0 && !Empty()) out.push_back(static_cast<char>(Byte()));
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

constexpr uint8_t kFlagReportFocus = 1;
constexpr uint8_t kFlagCtrlZ = 2;
constexpr uint8_t kFlagNoCtrlBreak = 4;
constexpr uint8_t kFlagScrollByBlit = 8;
constexpr uint8_t kFlagMaximized = 16;
constexpr uint8_t kFlagInactive = 32;
constexpr uint8_t kFlagNoSpeechFile = 64;
constexpr uint8_t kFlagRawSettings = 128;

// The messages a window of the console gets; msg::Close only from 0xFF.
// 953 is a private message other programs of the family send.
constexpr uint32_t kMessages[] = {
    platform::msg::KeyDown,     platform::msg::KeyUp,        platform::msg::Char,
    platform::msg::SysKeyDown,  platform::msg::SysKeyUp,     platform::msg::SysChar,
    platform::msg::SetFocus,    platform::msg::KillFocus,    platform::msg::MouseMove,
    platform::msg::RightButtonDown, platform::msg::RightButtonUp,    platform::msg::Paint,
    platform::msg::Timer,       platform::msg::CopyData,     953,
    platform::msg::KeyDown,
};
constexpr uint8_t kFirstStep = 160;

enum class Step {
  KeyWaiting,
  WaitKey,
  EditLine,
  PutChars,
  Invalidate,
  Resize,
  WaitMs,
  ClearScreen,
  Tone,
  ReadLine,
  Write,
  Pump
};

struct Call {
  Step step = Step::Pump;
  std::string bytes;
  int a = 0, b = 0, c = 0, d = 0;
};

Step StepFor(uint8_t op) {
  static constexpr Step kSteps[] = {Step::KeyWaiting, Step::WaitKey,     Step::EditLine,
                                    Step::PutChars,   Step::Invalidate,  Step::Resize,
                                    Step::WaitMs,     Step::ClearScreen, Step::Tone,
                                    Step::ReadLine,   Step::Write,       Step::Pump,
                                    Step::WaitKey,    Step::EditLine};
  return kSteps[(op - kFirstStep) % std::size(kSteps)];
}

std::string Settings(Reader& in, uint8_t flags) {
  const int mode = in.Byte() % 5;
  const int magnify = in.Byte() % 10;
  std::string text = "[BRAILLE]\nMODO=" + std::to_string(mode) + "\n[VIDEO]\nAMPLIF=" +
                     std::to_string(magnify) + "\nLENTO=" +
                     ((flags & kFlagScrollByBlit) != 0 ? "S" : "N") + "\nCANTOTELA=" +
                     ((flags & kFlagMaximized) != 0 ? "SIM" : "NS") + "\n";
  if ((flags & kFlagRawSettings) != 0) text += in.Bytes(in.Byte());
  return text;
}

ScriptedMessage DecodeMessage(Reader& in, uint32_t message, uint64_t& clockMs) {
  ScriptedMessage scripted;
  scripted.message.message = message;
  scripted.message.wParam = in.Byte();
  scripted.modifiers = in.Byte() & 7;
  const uint8_t delay = in.Byte();
  if (delay >= 200) clockMs += static_cast<uint64_t>(delay - 200) * 37;
  scripted.atMs = clockMs;
  switch (scripted.message.message) {
    case platform::msg::MouseMove:
    case platform::msg::RightButtonDown:
    case platform::msg::RightButtonUp: {
      const int x = in.Short();
      scripted.message.lParam = platform::MakePointParam(x, in.Short());
      break;
    }
    default:
      break;
  }
  return scripted;
}

Call DecodeCall(Reader& in, uint8_t op) {
  Call call;
  call.step = StepFor(op);
  switch (call.step) {
    case Step::EditLine:
    case Step::WaitMs:
      call.a = in.Byte();
      break;
    case Step::PutChars:
    case Step::Write:
      call.bytes = in.Bytes(in.Byte());
      break;
    case Step::Invalidate:
      call.a = in.Short();
      call.b = in.Short();
      call.c = in.Short();
      call.d = in.Short();
      break;
    case Step::Resize:
    case Step::Tone:
      call.a = in.Short();
      call.b = in.Short();
      break;
    default:
      break;
  }
  return call;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckState(console::Console& console, platform::HeadlessPlatform& platform,
                bool toneStarted) {
  Check(console.KeyCount >= 0 && console.KeyCount <= 64);
  const console::ScreenBuffer& screen = console.Screen;
  if (console.WindowCreated) {
    constexpr size_t cells = console::ScreenBuffer::Columns * console::ScreenBuffer::Rows;
    Check(screen.CharPlane.size() == cells && screen.AttrPlane.size() == cells);
    Check(platform.WindowExists());
  } else {
    Check(screen.CharPlane.empty());
  }
  const console::TextRect& w = screen.TextWindow;
  Check(w.Left >= 0 && w.Left <= w.Right && w.Right < console::ScreenBuffer::Columns);
  Check(w.Top >= 0 && w.Top <= w.Bottom && w.Bottom < console::ScreenBuffer::Rows);
  // The cursor may stand one past the last column until the next character.
  Check(screen.CursorX >= 0 && screen.CursorX <= w.Right - w.Left + 1);
  Check(screen.CursorY >= 0 && screen.CursorY <= w.Bottom - w.Top);
  // The caret shows only during a wait for a key.
  Check(!console.WaitingForKey && !platform.CaretVisible());
  if (!toneStarted) Check(!platform.ToneSounding());
}

void CheckLine(const std::vector<uint8_t>& buffer, uint16_t n, bool ctrlZEnds) {
  if (buffer.size() < 2) {
    Check(n == 0);
    return;
  }
  Check(n >= 1 && n <= buffer.size());
  size_t text = n;
  if (buffer[n - 1] == 10) {
    Check(n >= 2 && buffer[n - 2] == 13);
    text = n - 2u;
  } else {
    Check(ctrlZEnds && buffer[n - 1] == 26);
    text = n - 1u;
  }
  for (size_t i = 0; i < text; ++i) Check(buffer[i] >= 32);
}

void Run(console::Console& console, platform::HeadlessPlatform& platform,
         const std::vector<Call>& calls) {
  bool toneStarted = false;
  for (const Call& call : calls) {
    switch (call.step) {
      case Step::KeyWaiting:
        Check(console.KeyWaiting() == (console.KeyCount > 0));
        break;
      case Step::WaitKey: {
        static_cast<void>(console.WaitKey());
        break;
      }
      case Step::EditLine: {
        std::vector<uint8_t> buffer(static_cast<size_t>(call.a));
        const uint16_t n = console.EditLine(buffer.data(), static_cast<uint16_t>(buffer.size()));
        CheckLine(buffer, n, console.CtrlZEndsLine);
        break;
      }
      case Step::PutChars:
        console.PutChars(reinterpret_cast<const uint8_t*>(call.bytes.data()),
                         static_cast<uint16_t>(call.bytes.size()));
        break;
      case Step::Invalidate: {
        const platform::Rect area{call.a, call.b, call.c, call.d};
        platform.Invalidate(&area, false);
        console.PumpMessages();
        break;
      }
      case Step::Resize:
        platform.ResizeWindow(call.a, call.b);
        console.PumpMessages();
        break;
      case Step::WaitMs:
        console.WaitMs(static_cast<uint16_t>(call.a * 4));
        break;
      case Step::ClearScreen:
        console.ClearScreen();
        break;
      case Step::Tone:
        if ((call.b & 1) != 0) {
          console.StopTone();
          toneStarted = false;
        } else {
          console.StartTone(static_cast<uint16_t>(call.a));
          toneStarted = toneStarted || call.a != 0;
        }
        break;
      case Step::ReadLine: {
        std::string line;
        std::getline(console.Input(), line);
        console.CheckIo(console.Input());
        // A line holds at most 126 characters and its CR; Ctrl+Z lines join.
        if (!console.CtrlZEndsLine) Check(line.size() <= 127);
        break;
      }
      case Step::Write:
        console.Output() << call.bytes;
        console.CheckIo(console.Output());
        break;
      case Step::Pump:
        console.PumpMessages();
        break;
    }
    CheckState(console, platform, toneStarted);
  }
  // What is left is read as the program would: one key at a time until
  // nothing more comes.
  for (;;) {
    static_cast<void>(console.WaitKey());
    CheckState(console, platform, toneStarted);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  const uint8_t flags = in.Byte();

  platform::HeadlessOptions options;
  options.settings = Settings(in, flags);
  options.activeWindow = (flags & kFlagInactive) == 0;
  options.speechFilePresent = (flags & kFlagNoSpeechFile) == 0;
  // Only the working directory's results file could be touched; nothing here
  // writes one.
  platform::HeadlessPlatform platform(options);

  std::vector<ScriptedMessage> messages;
  std::vector<Call> calls;
  uint64_t clockMs = 0;
  while (!in.Empty()) {
    const uint8_t op = in.Byte();
    if (op < kFirstStep || op == 0xFF) {
      const uint32_t message =
          op == 0xFF ? platform::msg::Close : kMessages[op % std::size(kMessages)];
      messages.push_back(DecodeMessage(in, message, clockMs));
    } else {
      calls.push_back(DecodeCall(in, op));
    }
  }
  platform.Script(messages);

  console::Console console(platform);
  console.ReportFocusChanges = (flags & kFlagReportFocus) != 0;
  console.CtrlZEndsLine = (flags & kFlagCtrlZ) != 0;
  console.CtrlBreakEndsProgram = (flags & kFlagNoCtrlBreak) == 0;
  try {
    Run(console, platform, calls);
  } catch (const console::ProgramExit&) {
  } catch (const platform::ScriptExhausted&) {
  }
  console.ConsoleAtExit();
  return 0;
}
