/*
 * Tests HeadlessPlatform, whose clock in milliseconds moves only when a sleep, a wait or a speech
 * command with wait asks it to. Scripted messages become takeable once the clock reaches their
 * time, and messages due together keep their scripted order. Speech commands are parsed as text,
 * answered with error numbers and recorded as spans. Played wave images are recorded as tones with
 * a measured frequency, and window calls are recorded as draws, log lines and messages sent to the
 * installed window procedure. RecordingProcedure installs itself on construction and records every
 * message id before handling it.
 */
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/audio/mci_command.h"
#include "platform/audio/speech_commands.h"
#include "platform/headless/keyboard_script.h"

namespace pinorama::platform {
namespace {

using namespace audio;  // the command language's error numbers

// Records what reaches it and leaves the rest to the default procedure,
// unless a test supplies its own handling.
class RecordingProcedure final : public WindowProcedure {
 public:
  explicit RecordingProcedure(HeadlessPlatform& platform) : platform_(platform) {
    // Installs itself on construction, so this object must outlive the platform's use of it.
    platform_.SetWindowProcedure(this);
  }
  intptr_t HandleMessage(const Message& message) override {
    received.push_back(message.message);
    if (onMessage) {
      // A value from onMessage ends the handling; nullopt falls through to the default procedure.
      if (auto result = onMessage(message)) return *result;
    }
    return platform_.DefaultHandling(message);
  }
  // Takes and dispatches everything there is, as the console's pump does.
  void Pump() {
    Message message;
    while (platform_.TakeMessage(message)) platform_.Deliver(message);
  }

  std::vector<uint32_t> received;
  // Optional per-test hook; returns a value to claim a message.
  std::function<std::optional<intptr_t>(const Message&)> onMessage;

 private:
  HeadlessPlatform& platform_;
};

// A scripted char message carrying c, due at atMs.
ScriptedMessage Char(uint8_t c, uint64_t atMs) {
  return ScriptedMessage{Message{msg::Char, c, 0}, 0, atMs};
}

uint32_t TakeChar(HeadlessPlatform& platform) {
  Message message;
  // Gives 0 when nothing is due, which then fails the caller's comparison.
  if (!platform.TakeMessage(message)) return 0;
  EXPECT_EQ(message.message, msg::Char);
  return message.wParam;
}

TEST(HeadlessClock, ScriptedInputArrivesInTimeOrder) {
  HeadlessPlatform platform;
  // Scripted out of time order; 'b' and 'c' share time 100 and must come out in that order.
  platform.Script({Char('b', 100), Char('a', 50), Char('c', 100)});
  Message message;
  // Nothing is due at time 0, and taking a message does not move the clock.
  EXPECT_FALSE(platform.TakeMessage(message));
  EXPECT_EQ(platform.Now(), 0u);

  // The wait jumps the clock straight to the earliest due message.
  platform.WaitForMessage();
  EXPECT_EQ(platform.Now(), 50u);
  EXPECT_EQ(TakeChar(platform), 'a');
  EXPECT_FALSE(platform.TakeMessage(message));

  platform.SleepMs(60);  // past 100: both due, in the order scripted
  EXPECT_EQ(platform.Now(), 110u);
  EXPECT_EQ(TakeChar(platform), 'b');
  EXPECT_EQ(TakeChar(platform), 'c');
  EXPECT_EQ(platform.LogLines("sleep "), std::vector<std::string>{"60"});
  // With no scripted input left, a wait throws ScriptExhausted instead of blocking.
  EXPECT_THROW(platform.WaitForMessage(), ScriptExhausted);
}

TEST(HeadlessClock, WaitReturnsAtOnceForPaintOrQuit) {
  HeadlessPlatform platform;
  RecordingProcedure procedure(platform);
  ASSERT_TRUE(platform.OpenWindow("t", 648, 480));
  // A pending paint makes the wait return without scripted input; once pumped, nothing is left and
  // the next wait throws.
  platform.Invalidate(nullptr, true);
  EXPECT_NO_THROW(platform.WaitForMessage());
  procedure.Pump();
  EXPECT_THROW(platform.WaitForMessage(), ScriptExhausted);

  platform.PostQuit(7);
  EXPECT_NO_THROW(platform.WaitForMessage());
  Message message;
  ASSERT_TRUE(platform.TakeMessage(message));
  EXPECT_EQ(message, (Message{msg::Quit, 7, 0}));
  EXPECT_THROW(platform.WaitForMessage(), ScriptExhausted);
}

TEST(HeadlessClock, KeysPressedDuringASpanArriveAfterIt) {
  HeadlessPlatform platform;
  platform.Script(Char('x', 300));
  char reply[80];
  // With the script's 'x' due at 300, the played span runs from time 0.
  EXPECT_EQ(platform.SendSpeechCommand("open ajj.dat type waveaudio alias meusom", reply, 80), 0u);
  EXPECT_EQ(platform.SendSpeechCommand("set meusom time format samples", reply, 80), 0u);
  EXPECT_EQ(platform.SendSpeechCommand("play meusom from 3099000 to 3112000 wait", reply, 80), 0u);
  EXPECT_EQ(platform.SendSpeechCommand("close meusom", reply, 80), 0u);
  // 13000 samples at 22050 per second.
  EXPECT_EQ(platform.Now(), 589u);
  ASSERT_EQ(platform.Spans().size(), 1u);
  EXPECT_EQ(platform.Spans()[0].from, 3099000);
  EXPECT_EQ(platform.Spans()[0].to, 3112000);
  EXPECT_EQ(platform.Spans()[0].startMs, 0u);
  EXPECT_EQ(platform.Spans()[0].endMs, 589u);
  // The key due at 300 is only takeable after the span, still queued.
  EXPECT_EQ(TakeChar(platform), 'x');
  EXPECT_EQ(platform.Log().back().timeMs, 589u);
  // Each of the four commands is logged, successful or not.
  EXPECT_EQ(platform.LogLines("mci ").size(), 4u);
}

// The clock of a phrase wait stops at whatever ends it first, and says why.
TEST(HeadlessClock, APhraseWaitEndsAtTheFirstThingThatEndsIt) {
  // 22050 samples at 22050 per second.
  constexpr uint64_t kSpanMs = 1000;  // 22050 samples
  const KeyScript keyAt300 = PressKey(vk::Left, 0, 300);
  struct Case {
    const char* name;
    KeyScript input;
    bool keysCutSpeech = false;
    bool spanEndReported = true;
    std::optional<uint64_t> deviceLostAfterMs;
    SpeechWaitEnd expected;
    uint64_t endsAtMs;
  };
  const Case cases[] = {
      {"heard to its end", {}, true, true, std::nullopt, SpeechWaitEnd::Heard, kSpanMs},
      {"a key cuts it where keys cut", keyAt300, true, true, std::nullopt, SpeechWaitEnd::KeyPressed, 300},
      {"a key waits where keys do not cut", keyAt300, false, true, std::nullopt, SpeechWaitEnd::Heard, kSpanMs},
      {"a key after its end", PressKey(vk::Left, 0, 1500), true, true, std::nullopt, SpeechWaitEnd::Heard,
       kSpanMs},
      {"a close before a key at the same moment",
       KeyScript{ScriptedMessage{Message{msg::Close, 0, 0}, 0, 300}} + keyAt300, true, true, std::nullopt,
       SpeechWaitEnd::EndRequested, 300},
      {"the device lost", {}, false, true, 400, SpeechWaitEnd::DeviceLost, 400},
      {"an end never reported: the bound", {}, false, false, std::nullopt, SpeechWaitEnd::TimedOut,
       kSpanMs + kSpanWaitMarginMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessOptions options;
    options.spanEndReported = c.spanEndReported;
    options.deviceLostAfterMs = c.deviceLostAfterMs;
    HeadlessPlatform platform(options);
    SoundSettings settings;
    settings.keyCutsSpeech = c.keysCutSpeech;
    // keyCutsSpeech decides whether a key at 300 ends the wait or waits for the span's end.
    platform.ApplySoundSettings(settings);
    platform.Script(c.input);
    char reply[80];
    ASSERT_EQ(platform.SendSpeechCommand("open ajj.dat type waveaudio alias a", reply, 80), 0u);
    ASSERT_EQ(platform.SendSpeechCommand("set a time format samples", reply, 80), 0u);
    ASSERT_EQ(platform.SendSpeechCommand("play a from 0 to 22050 wait", reply, 80), 0u);
    EXPECT_EQ(platform.LastSpeechWaitEnd(), c.expected);
    EXPECT_EQ(platform.Now(), c.endsAtMs);
    ASSERT_EQ(platform.Spans().size(), 1u);
    EXPECT_EQ(platform.Spans()[0].endMs, c.endsAtMs);
    // A span is marked cut only when a key ended it.
    EXPECT_EQ(platform.Spans()[0].cut, c.expected == SpeechWaitEnd::KeyPressed);
  }
}

// The wait of an error box the backend draws itself (the terminal's).
class BoxWaitPlatform final : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  using EventPumpPlatform::WaitForDismissKey;
};

// Only a key pressed while the box is up takes it away: keys typed ahead
// stay queued, in order, for after it; other keys pressed meanwhile are the
// box's; a request to end ends it and stays queued.
TEST(HeadlessClock, TheErrorBoxTakesOnlyKeysPressedWhileItIsUp) {
  // Both keys are due at time 0, before the box is up.
  const KeyScript typedAhead = PressKey(vk::Return, 0, 0) + PressKey('A', 0, 0);
  struct Case {
    const char* name;
    KeyScript input;
    bool dismissed;
    uint64_t endsAtMs;
    std::vector<uint32_t> leftQueued;  // the key-downs and closes, in order
  };
  const Case cases[] = {
      {"Space while up", typedAhead + PressKey(vk::Space, 0, 500), true, 500, {vk::Return, 'A'}},
      {"a letter, then Escape", typedAhead + PressKey('B', 0, 200) + PressKey(vk::Escape, 0, 400),
       true, 400, {vk::Return, 'A'}},
      {"a close", typedAhead + KeyScript{ScriptedMessage{Message{msg::Close, 0, 0}, 0, 300}}, false,
       300, {vk::Return, 'A', msg::Close}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxWaitPlatform platform{HeadlessOptions{}};
    platform.Script(c.input);
    EXPECT_EQ(platform.WaitForDismissKey(), c.dismissed);
    EXPECT_EQ(platform.Now(), c.endsAtMs);
    std::vector<uint32_t> left;
    Message message;
    // Keeps only key-downs and closes, skipping other kinds such as key-ups.
    while (platform.HasQueuedMessage() && platform.TakeMessage(message)) {
      if (message.message == msg::KeyDown) left.push_back(message.wParam);
      if (message.message == msg::Close) left.push_back(msg::Close);
    }
    EXPECT_EQ(left, c.leftQueued);
  }
  BoxWaitPlatform waiting{HeadlessOptions{}};
  waiting.Script(typedAhead);
  // Only typed-ahead keys and none while the box is up, so the wait runs out of script and throws.
  EXPECT_THROW(waiting.WaitForDismissKey(), ScriptExhausted);
}

TEST(HeadlessMci, RefusalsCostNoTime) {
  struct Case {
    const char* name;
    HeadlessOptions options;
    std::vector<std::pair<const char*, unsigned>> commands;
  };
  HeadlessOptions noFile;
  noFile.speechFilePresent = false;
  HeadlessOptions shortFile;
  shortFile.speechFileSamples = 1000;
  // noFile makes open fail, and every later command names an alias that was never opened. The
  // second case reopens an alias and closes one twice. shortFile's 1000 samples make "to 1001" out
  // of range, as are empty and reversed spans; a number too large to parse and an unknown verb are
  // unrecognized.
  const Case cases[] = {
      {"no file",
       noFile,
       {{"open ajj.dat type waveaudio alias meusom", kMciErrorFileNotFound},
        {"set meusom time format samples", kMciErrorInvalidDeviceName},
        {"play meusom from 0 to 500 wait", kMciErrorInvalidDeviceName},
        {"close meusom", kMciErrorInvalidDeviceName}}},
      {"unknown alias",
       {},
       {{"open ajj.dat type waveaudio alias meusom", 0},
        {"play outro from 0 to 500 wait", kMciErrorInvalidDeviceName},
        {"close outro", kMciErrorInvalidDeviceName},
        {"open ajj.dat type waveaudio alias meusom", kMciErrorDuplicateAlias},
        {"close meusom", 0},
        {"close meusom", kMciErrorInvalidDeviceName}}},
      {"bad spans",
       shortFile,
       {{"open ajj.dat type waveaudio alias meusom", 0},
        {"play meusom from 0 to 1001 wait", kMciErrorOutOfRange},
        {"play meusom from 500 to 500 wait", kMciErrorOutOfRange},
        {"play meusom from 600 to 500 wait", kMciErrorOutOfRange},
        {"play meusom from 0 to 99999999999999999999 wait", kMciErrorUnrecognizedCommand},
        {"seek meusom to start", kMciErrorUnrecognizedCommand}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlatform platform(c.options);
    for (const auto& [command, expected] : c.commands) {
      // Prefilled so the test sees what was written: reply[0] must become NUL and reply[2] stay
      // untouched with a size of 2.
      char reply[4] = {'?', '?', '?', '?'};
      EXPECT_EQ(platform.SendSpeechCommand(command, reply, 2), expected) << command;
      EXPECT_EQ(reply[0], '\0');
      EXPECT_EQ(reply[2], '?');
    }
    // No refusal moves the clock or records a span.
    EXPECT_EQ(platform.Now(), 0u);
    EXPECT_TRUE(platform.Spans().empty());
    EXPECT_EQ(platform.LogLines("mci ").size(), c.commands.size());
  }
}

TEST(HeadlessMci, ReplyBufferIsNeverOverrun) {
  HeadlessPlatform platform;
  char reply = 'z';
  // A reply size of 0 leaves the buffer untouched.
  EXPECT_EQ(platform.SendSpeechCommand("open ajj.dat type waveaudio alias a", &reply, 0), 0u);
  EXPECT_EQ(reply, 'z');
  EXPECT_EQ(platform.SendSpeechCommand(nullptr, nullptr, 80), kMciErrorUnrecognizedCommand);
  // A span that touches the end of the file plays.
  platform.Options().speechFileSamples = 44100;
  EXPECT_EQ(platform.SendSpeechCommand("set a time format samples", nullptr, 0), 0u);
  // The span ends exactly at the file's end and plays: 22050 samples take 1000 ms.
  EXPECT_EQ(platform.SendSpeechCommand("play a from 22050 to 44100 wait", nullptr, 0), 0u);
  EXPECT_EQ(platform.Now(), 1000u);
}

// A square-wave tone in the console's layout: 44-byte header, 8-bit samples
// at 11025 per second, low half 96, high half 160, ending on 128.
std::vector<uint8_t> ToneWave(unsigned hz) {
  // 44 header bytes, then room for a second of samples plus a little more.
  std::vector<uint8_t> buffer(11071, 0);
  // Whole samples per period, with the low half first; at 500 Hz, p = 22 and h = 11.
  const unsigned p = 11025 / hz;
  const unsigned h = p / 2;
  unsigned j = 0;
  unsigned start = 44;
  while (start <= 11025 - p) {
    for (unsigned i = 0; i < h; ++i) buffer[start + i] = 96;
    for (unsigned i = h; i <= p; ++i) buffer[start + i] = 160;
    ++j;
    // Each period starts at j*11025/hz, so rounding does not build up over the periods.
    start = 44 + j * 11025 / hz;
  }
  // The byte just before the next start is set to 128.
  buffer[start - 1] = 128;
  const uint32_t dataSize = start - 44;
  auto put32 = [&](size_t at, uint32_t v) {
    for (int b = 0; b < 4; ++b) buffer[at + b] = static_cast<uint8_t>(v >> (8 * b));
  };
  std::memcpy(buffer.data(), "RIFF", 4);
  // RIFF size: the data plus the 36 header bytes after this field.
  put32(4, dataSize + 36);
  std::memcpy(buffer.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  // Packs format tag 1 with 1 channel.
  put32(20, 0x00010001);
  put32(24, 11025);
  put32(28, 11025);
  // Packs a block alignment of 1 with 8 bits per sample.
  put32(32, 0x00080001);
  std::memcpy(buffer.data() + 36, "data", 4);
  put32(40, dataSize);
  return buffer;
}

TEST(HeadlessTone, MeasuresFrequencyAndKeepsOneToneSounding) {
  HeadlessPlatform platform;
  const unsigned frequencies[] = {100, 400, 500, 800, 1600, 6000};
  std::vector<std::vector<uint8_t>> waves;
  for (unsigned hz : frequencies) waves.push_back(ToneWave(hz));

  for (size_t i = 0; i < waves.size(); ++i) {
    // Each new looping tone replaces the one before it; 100 ms apart, so each record stops when
    // the next starts.
    ASSERT_TRUE(platform.PlayWaveImage(waves[i].data(), kSndAsync | kSndMemory | kSndLoop));
    platform.SleepMs(100);
  }
  // A null image stops the tone.
  ASSERT_TRUE(platform.PlayWaveImage(nullptr, kSndAsync));
  EXPECT_FALSE(platform.ToneSounding());

  ASSERT_EQ(platform.Tones().size(), 6u);
  for (size_t i = 0; i < waves.size(); ++i) {
    const ToneRecord& tone = platform.Tones()[i];
    // Frequencies of 5513 and above, half of 11025 rounded up, are recorded as 0.
    const int expected = frequencies[i] < 5513 ? static_cast<int>(frequencies[i]) : 0;
    EXPECT_EQ(tone.hz, expected) << frequencies[i];
    EXPECT_EQ(tone.startMs, 100 * i);
    EXPECT_EQ(tone.stopMs, std::optional<uint64_t>(100 * (i + 1)));
    // 13 is the value recorded for the three flags passed above.
    EXPECT_EQ(tone.flags, 13u);
    // Only the RIFF image is copied, not the buffer's unused tail.
    EXPECT_EQ(tone.wave.size(), 8u + (waves[i][4] | waves[i][5] << 8));
  }
  EXPECT_EQ(platform.LogLines("tone"), (std::vector<std::string>{" 100", " 400", " 500", " 800",
                                                                   " 1600", " 0", " stop"}));
}

TEST(HeadlessTone, RejectsWhatIsNotAWave) {
  HeadlessPlatform platform;
  std::vector<uint8_t> wave = ToneWave(500);
  // Replaces the WAVE tag.
  std::memcpy(wave.data() + 8, "AVI ", 4);
  EXPECT_FALSE(platform.PlayWaveImage(wave.data(), 13));
  wave = ToneWave(500);
  wave[4] = 10;  // RIFF size too small to hold the header
  wave[5] = wave[6] = wave[7] = 0;
  EXPECT_FALSE(platform.PlayWaveImage(wave.data(), 13));
  EXPECT_TRUE(platform.Tones().empty());
  EXPECT_FALSE(platform.ToneSounding());
}

TEST(HeadlessWindow, PaintsOnceAfterInvalidation) {
  HeadlessPlatform platform;
  RecordingProcedure procedure(platform);
  Rect painted{};
  procedure.onMessage = [&](const Message& m) -> std::optional<intptr_t> {
    if (m.message != msg::Paint) return std::nullopt;
    painted = platform.BeginRepaint();
    const uint8_t text[] = {'O', 'K'};
    platform.DrawTextRun(0, 0, text, 2, Rgb{255, 255, 255}, Rgb{});
    platform.EndRepaint();
    return 0;
  };
  ASSERT_TRUE(platform.OpenWindow("t", 648, 480));
  procedure.Pump();
  EXPECT_TRUE(platform.Draws().empty());

  // Opening drew nothing; showing invalidates the whole client area, 648-8 by 480-8-19.
  platform.ShowConsoleWindow(false);
  procedure.Pump();
  const Rect client{0, 0, 648 - 8, 480 - 8 - 19};
  EXPECT_EQ(painted, client);
  const Rect small{10, 10, 20, 20};
  // Only the given rectangle is repainted.
  platform.Invalidate(&small, false);
  procedure.Pump();
  EXPECT_EQ(painted, small);
  const uint8_t dot = '.';
  // Drawing outside a paint is still recorded, with inPaint false.
  platform.DrawTextRun(5, 6, &dot, 1, Rgb{}, Rgb{});

  size_t paints = 0;
  for (uint32_t m : procedure.received) paints += m == msg::Paint;
  EXPECT_EQ(paints, 2u);
  // "OK" twice and '.' once.
  ASSERT_EQ(platform.Draws().size(), 3u);
  EXPECT_TRUE(platform.Draws()[0].inPaint);
  EXPECT_EQ(platform.Draws()[0].bytes, "OK");
  EXPECT_FALSE(platform.Draws()[2].inPaint);
  EXPECT_EQ(platform.Draws()[2].x, 5);
}

TEST(HeadlessWindow, AltF4ClosesAndDestroysThroughTheDefaultProcedure) {
  HeadlessPlatform platform;
  RecordingProcedure procedure(platform);
  ASSERT_TRUE(platform.OpenWindow("t", 648, 480));
  procedure.received.clear();
  // Alt+F4 due at 20; the default procedure turns the SysKeyDown into Close and then Destroy
  // before the SysKeyUp is delivered.
  platform.Script(PressKey(vk::F4, kModAlt, 20));
  platform.WaitForMessage();
  procedure.Pump();
  EXPECT_EQ(procedure.received,
            (std::vector<uint32_t>{msg::SysKeyDown, msg::Close, msg::Destroy, msg::SysKeyUp}));
  EXPECT_FALSE(platform.WindowExists());
  // One destroy line, with nothing after the tag.
  EXPECT_EQ(platform.LogLines("destroy"), std::vector<std::string>{""});
}

TEST(HeadlessWindow, SizeLimitsComeFromTheProcedure) {
  HeadlessPlatform platform;
  RecordingProcedure procedure(platform);
  Point proposedMax{};
  procedure.onMessage = [&](const Message& m) -> std::optional<intptr_t> {
    if (m.message != msg::GetMinMaxInfo) return std::nullopt;
    auto* info = reinterpret_cast<MinMaxInfo*>(m.lParam);
    proposedMax = info->maxSize;
    info->maxSize = Point{728, 577};
    info->maxTrackSize = Point{728, 577};
    info->minTrackSize = Point{152, 115};
    return 0;
  };
  ASSERT_TRUE(platform.OpenWindow("t", 808, 577));
  EXPECT_EQ(procedure.received, (std::vector<uint32_t>{msg::GetMinMaxInfo, msg::Create}));
  // The proposed maximum is 1024+8 by 768+8, which the procedure lowers to 728 by 577.
  EXPECT_EQ(proposedMax, (Point{1024 + 8, 768 + 8}));
  // The requested 808 width is held to the procedure's 728.
  EXPECT_EQ(platform.WindowFrame(), (Rect{0, 0, 728, 577}));
  EXPECT_EQ(platform.LogLines("create "), std::vector<std::string>{"808x577"});

  // Resizes are held to the track limits: 10 rises to 152 and 5000 falls to 577.
  EXPECT_EQ(platform.ResizeWindow(10, 5000), (Point{152, 577}));
  EXPECT_EQ(platform.ResizeWindow(400, 300), (Point{400, 300}));

  procedure.received.clear();
  platform.ShowConsoleWindow(true);
  EXPECT_TRUE(platform.Maximized());
  // The maximized frame is the 728 by 577 maximum shifted by -4 on each side.
  EXPECT_EQ(platform.WindowFrame(), (Rect{-4, -4, 724, 573}));
  EXPECT_EQ(procedure.received, (std::vector<uint32_t>{msg::GetMinMaxInfo, msg::SetFocus}));
  // Showing leaves a repaint pending.
  EXPECT_TRUE(platform.HasInvalidArea());
  EXPECT_EQ(platform.LogLines("show "), std::vector<std::string>{"max"});
}

TEST(HeadlessWindow, CreationCanBeRefused) {
  HeadlessOptions options;
  options.canCreateWindow = false;
  HeadlessPlatform platform(options);
  RecordingProcedure procedure(platform);
  // A refused creation sends no messages and leaves an error text.
  EXPECT_FALSE(platform.OpenWindow("t", 648, 480));
  EXPECT_FALSE(platform.WindowExists());
  EXPECT_TRUE(procedure.received.empty());
  EXPECT_FALSE(platform.LastError().empty());
}

TEST(HeadlessWindow, FontsAndCaret) {
  HeadlessPlatform platform;
  // 16 is the height with no font selected.
  EXPECT_EQ(platform.CurrentFontMetrics().height, 16);
  FontRequest request{"Courier New", 9, 22, 400};
  EXPECT_TRUE(platform.SelectConsoleFont(&request));
  EXPECT_EQ(platform.CurrentFontMetrics().height, 22);
  ASSERT_TRUE(platform.SelectedFont());
  EXPECT_EQ(platform.SelectedFont()->face, "Courier New");
  // nullptr drops the selection and the default height returns.
  EXPECT_TRUE(platform.SelectConsoleFont(nullptr));
  EXPECT_EQ(platform.CurrentFontMetrics().height, 16);

  platform.CreateCaretBar(9, 2);
  platform.MoveCaret(18, 39);
  platform.ShowCaretBar();
  EXPECT_TRUE(platform.CaretVisible());
  EXPECT_EQ(platform.CaretPos(), (Point{18, 39}));
  platform.DestroyCaretBar();
  EXPECT_FALSE(platform.CaretVisible());
  // Caret calls are logged in call order.
  EXPECT_EQ(platform.LogLines("caret "),
            (std::vector<std::string>{"create 9 2", "pos 18 39", "show", "destroy"}));
}

}  // namespace
}  // namespace pinorama::platform
