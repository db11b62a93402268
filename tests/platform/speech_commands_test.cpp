// The speech command language over a fake output that records what it is
// asked and fails on demand.
#include "platform/audio/speech_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pinorama::platform::audio {
namespace {

// A wave source that has only a layout; its Read always returns nothing, so these tests check
// which calls reach the output and with what positions, never the samples.
class FakeFile final : public WaveSource {
 public:
  explicit FakeFile(WaveLayout layout) : layout_(layout) {}
  const WaveLayout& Layout() const override { return layout_; }
  std::optional<PcmClip> Read(int64_t, int64_t) override { return std::nullopt; }

 private:
  WaveLayout layout_;
};

// Builds the layout of a file with the given number of frames. With the defaults it is 16-bit mono
// at the speech rate, the layout the command language accepts, and each other argument lets a case
// break one of those properties.
WaveLayout Speech(int64_t frames, int rate = kSpeechFileSampleRate, int channels = 1,
                  SampleFormat format = SampleFormat::S16) {
  WaveLayout layout;
  layout.format = format;
  layout.channels = channels;
  layout.rate = rate;
  layout.dataOffset = 44;
  // Two bytes per sample per channel after a 44-byte header: Speech(1000000) declares 2000000 data
  // bytes, and the stereo variant declares 4000000.
  layout.dataBytes = static_cast<uint64_t>(frames) * 2 * static_cast<uint64_t>(channels);
  return layout;
}

// Stands in for the audio device. Every call that matters is logged to calls as a short string,
// and startResult and waitResult choose how a play start or a wait ends, so one fake covers
// success, failures and interrupted waits.
class FakeOutput final : public AudioOutput {
 public:
  // By file name: its layout, or the error opening it gives.
  std::vector<std::pair<std::string, std::variant<WaveLayout, WaveFileError>>> files;
  SpanStart startResult = SpanStart::Started;
  SpeechWaitEnd waitResult = SpeechWaitEnd::Heard;
  std::vector<std::string> calls;

  // Logs the open and then looks the name up in files. The first entry with that exact name gives
  // either its error or a FakeFile with its layout, and a name that is not listed opens as
  // Missing.
  std::variant<std::unique_ptr<WaveSource>, WaveFileError> OpenWaveFile(
      std::string_view name) override {
    calls.push_back("open " + std::string(name));
    for (const auto& [fileName, what] : files) {
      if (fileName != name) continue;
      if (const auto* error = std::get_if<WaveFileError>(&what)) return *error;
      return std::make_unique<FakeFile>(std::get<WaveLayout>(what));
    }
    return WaveFileError::Missing;
  }
  // Logs the frame range it was asked for, so a test sees what the positions became after the time
  // format was applied.
  SpanStart PlaySpan(WaveSource&, int64_t from, int64_t to) override {
    calls.push_back("span " + std::to_string(from) + " " + std::to_string(to));
    return startResult;
  }
  // Logs the bound in milliseconds that the command language computed for the wait.
  SpeechWaitEnd WaitForSpan(uint64_t limitMs) override {
    calls.push_back("wait " + std::to_string(limitMs));
    return waitResult;
  }
  void StopSpan() override { calls.push_back("stop"); }
  bool PlayTone(PcmClip, bool, bool) override { return true; }
  void StopTone() override {}
};

// One command, the result Run must return, and the exact calls it must make on the output; an
// empty list means the command must not touch the output at all.
struct Step {
  const char* command;
  unsigned result;
  std::vector<std::string> calls;  // what reached the output
};

// Steps run in order on one fresh SpeechCommands, and how the fake answers every play start in
// them.
struct Case {
  const char* name;
  std::vector<Step> steps;
  SpanStart startResult = SpanStart::Started;
};

TEST(SpeechCommands, OneTableForTheWholeLanguage) {
  // In milliseconds mode, 1000 to 2000 becomes frames 22050 to 44100 at 22050 Hz, and the file's
  // 1000000 frames last 45351 ms, so 45400 is past the end. A close sends stop only after a span
  // has started, which is why the closes in the alias and no-device cases reach nothing.
  const Case cases[] = {
      {"a phrase",
       {{"open ajj.dat type waveaudio alias meusom", 0, {"open ajj.dat"}},
        {"set meusom time format samples", 0, {}},
        // 22050 samples are 1000 ms; the wait is bounded a second later.
        {"play meusom from 300 to 22350 wait", 0, {"span 300 22350", "wait 2000"}},
        {"close meusom", 0, {"stop"}}}},
      {"aliases are one name whatever the case",
       {{"open ajj.dat type waveaudio alias MeuSom", 0, {"open ajj.dat"}},
        {"open ajj.dat type waveaudio alias meusom", kMciErrorDuplicateAlias, {}},
        {"SET MEUSOM time format samples", 0, {}},
        {"play outro from 0 to 10 wait", kMciErrorInvalidDeviceName, {}},
        {"set outro time format samples", kMciErrorInvalidDeviceName, {}},
        {"close outro", kMciErrorInvalidDeviceName, {}},
        {"close meusom", 0, {}},
        {"close meusom", kMciErrorInvalidDeviceName, {}},
        {"play meusom from 0 to 10 wait", kMciErrorInvalidDeviceName, {}}}},
      {"positions count milliseconds until the time format is set",
       {{"open ajj.dat type waveaudio alias a", 0, {"open ajj.dat"}},
        {"play a from 1000 to 2000 wait", 0, {"span 22050 44100", "wait 2000"}},
        {"play a from 0 to 45400 wait", kMciErrorOutOfRange, {}},  // past 45351 ms
        {"play a from 0 to 99999999999999999 wait", kMciErrorOutOfRange, {}}}},
      {"spans outside the file or empty",
       {{"open ajj.dat type waveaudio alias a", 0, {"open ajj.dat"}},
        {"set a time format samples", 0, {}},
        {"play a from 0 to 1000001 wait", kMciErrorOutOfRange, {}},
        {"play a from 500 to 500 wait", kMciErrorOutOfRange, {}},
        {"play a from 600 to 500 wait", kMciErrorOutOfRange, {}},
        {"play a from 999999 to 1000000 wait", 0, {"span 999999 1000000", "wait 1000"}}}},
      {"without wait the span plays on",
       {{"open ajj.dat type waveaudio alias a", 0, {"open ajj.dat"}},
        {"set a time format samples", 0, {}},
        {"play a from 0 to 22050", 0, {"span 0 22050"}},
        {"close a", 0, {"stop"}}}},
      {"files that are missing or not speech",
       {{"open missing.dat type waveaudio alias a", kMciErrorFileNotFound, {"open missing.dat"}},
        {"open text.dat type waveaudio alias a", kMciErrorInvalidFile, {"open text.dat"}},
        {"open slow.dat type waveaudio alias a", kMciErrorInvalidFile, {"open slow.dat"}},
        {"open stereo.dat type waveaudio alias a", kMciErrorInvalidFile, {"open stereo.dat"}},
        {"open bytes.dat type waveaudio alias a", kMciErrorInvalidFile, {"open bytes.dat"}},
        {"set a time format samples", kMciErrorInvalidDeviceName, {}},
        {"play a from 0 to 10 wait", kMciErrorInvalidDeviceName, {}},
        {"close a", kMciErrorInvalidDeviceName, {}}}},
      {"no device",
       {{"open ajj.dat type waveaudio alias a", 0, {"open ajj.dat"}},
        {"set a time format samples", 0, {}},
        {"play a from 0 to 10 wait", kMciErrorNoOutputDevice, {"span 0 10"}},
        {"close a", 0, {}}},
       SpanStart::NoDevice},
      {"unreadable samples",
       {{"open ajj.dat type waveaudio alias a", 0, {"open ajj.dat"}},
        {"set a time format samples", 0, {}},
        {"play a from 0 to 10 wait", kMciErrorFileNotFound, {"span 0 10"}}},
       SpanStart::Unreadable},
      {"outside the language",
       {{"", kMciErrorUnrecognizedCommand, {}},
        {"stop a", kMciErrorUnrecognizedCommand, {}},
        {"set a time format milliseconds", kMciErrorUnrecognizedCommand, {}},
        {"play a from -1 to 10 wait", kMciErrorUnrecognizedCommand, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh output and command state for each case, so aliases opened in one case never carry
    // into the next.
    FakeOutput output;
    // Every case sees the same five files: one valid speech file and four that fail the open for
    // being no wave, for the wrong rate, for two channels, or for 8-bit samples.
    output.files = {{"ajj.dat", Speech(1000000)},
                    {"text.dat", WaveFileError::NotWave},
                    {"slow.dat", Speech(1000000, 100)},
                    {"stereo.dat", Speech(1000000, kSpeechFileSampleRate, 2)},
                    {"bytes.dat", Speech(1000000, kSpeechFileSampleRate, 1, SampleFormat::U8)}};
    output.startResult = c.startResult;
    std::ostringstream diagnostics;
    SpeechCommands commands(output, diagnostics);
    for (const Step& step : c.steps) {
      // Cleared before each step, so each step is checked against its own calls only.
      output.calls.clear();
      // Run is given room for two bytes. The checks below require an empty reply written at
      // reply[0] with reply[1] left as it was, so any write past the terminator shows up.
      char reply[4] = {'?', '?', '?', '?'};
      EXPECT_EQ(commands.Run(step.command, reply, 2), step.result) << step.command;
      EXPECT_EQ(output.calls, step.calls) << step.command;
      EXPECT_EQ(reply[0], '\0');
      EXPECT_EQ(reply[1], '?');
      // No case here changes waitResult, so every step must leave the last wait end at Heard,
      // including steps that never wait.
      EXPECT_EQ(commands.LastWaitEnd(), SpeechWaitEnd::Heard);
    }
  }
}

// A file in the wrong layout is reported to the diagnostics stream only once, though each of three
// phrases opens it. Because the alias is never made, every play fails with InvalidDeviceName
// before a span can start.
TEST(SpeechCommands, AFileThatIsNotSpeechIsNamedOnceAndNothingPlays) {
  FakeOutput output;
  output.files = {{"ajj.dat", Speech(1000000, 100)}};
  std::ostringstream diagnostics;
  SpeechCommands commands(output, diagnostics);
  for (int phrase = 0; phrase < 3; ++phrase) {
    EXPECT_EQ(commands.Run("open ajj.dat type waveaudio alias meusom", nullptr, 0),
              kMciErrorInvalidFile);
    EXPECT_EQ(commands.Run("play meusom from 0 to 10 wait", nullptr, 0),
              kMciErrorInvalidDeviceName);
  }
  EXPECT_EQ(diagnostics.str(),
            "pinorama: the speech file ajj.dat is 16-bit, 1 channel, 100 Hz, not 16-bit, 1 "
            "channel, 22050 Hz; the game goes on without speech\n");
  // The opens still reach the output each time; only spans are forbidden.
  for (const std::string& call : output.calls) EXPECT_FALSE(call.starts_with("span")) << call;
}

// However a wait ends early, the play still returns 0. The reason is kept in LastWaitEnd, and the
// span is stopped right after the wait.
TEST(SpeechCommands, AWaitCutShortSaysWhyAndSilencesTheSpan) {
  for (const SpeechWaitEnd reason : {SpeechWaitEnd::EndRequested, SpeechWaitEnd::DeviceLost,
                                     SpeechWaitEnd::TimedOut, SpeechWaitEnd::KeyPressed}) {
    FakeOutput output;
    output.files = {{"ajj.dat", Speech(1000000)}};
    output.waitResult = reason;
    std::ostringstream diagnostics;
    SpeechCommands commands(output, diagnostics);
    ASSERT_EQ(commands.Run("open ajj.dat type waveaudio alias a", nullptr, 0), 0u);
    ASSERT_EQ(commands.Run("set a time format samples", nullptr, 0), 0u);
    output.calls.clear();
    // The results of the command language stay as they were: the play was
    // done.  Why it ended is told apart.
    EXPECT_EQ(commands.Run("play a from 0 to 800000 wait", nullptr, 0), 0u);
    EXPECT_EQ(commands.LastWaitEnd(), reason);
    // 800000 frames at 22050 Hz are 36281.2 ms; with the fraction dropped and one second added,
    // the bound is 37281.
    EXPECT_EQ(output.calls, (std::vector<std::string>{"span 0 800000", "wait 37281", "stop"}));
    // The next command starts afresh.
    EXPECT_EQ(commands.Run("close a", nullptr, 0), 0u);
    // The next Run resets the last wait end to Heard, even though close waits for nothing.
    EXPECT_EQ(commands.LastWaitEnd(), SpeechWaitEnd::Heard);
  }
}

// The bound scales the span's length by 100 over the tempo before the extra second is added. At
// 200 the 36281.2 ms span becomes 18140.6, dropped to 18140, giving 19140; at 50 it is 72562 plus
// 1000.
TEST(SpeechCommands, TheWaitAllowsForTheSpeechTempo) {
  const std::pair<int, const char*> cases[] = {
      {100, "wait 37281"}, {50, "wait 73562"}, {200, "wait 19140"}, {300, "wait 13093"}};
  for (const auto& [tempo, wait] : cases) {
    SCOPED_TRACE(tempo);
    FakeOutput output;
    output.files = {{"ajj.dat", Speech(1000000)}};
    std::ostringstream diagnostics;
    SpeechCommands commands(output, diagnostics);
    // Set before the play, so this play's bound already allows for the tempo.
    commands.SetSpeechTempo(tempo);
    ASSERT_EQ(commands.Run("open ajj.dat type waveaudio alias a", nullptr, 0), 0u);
    ASSERT_EQ(commands.Run("set a time format samples", nullptr, 0), 0u);
    output.calls.clear();
    EXPECT_EQ(commands.Run("play a from 0 to 800000 wait", nullptr, 0), 0u);
    EXPECT_EQ(output.calls, (std::vector<std::string>{"span 0 800000", wait}));
  }
}

}  // namespace
}  // namespace pinorama::platform::audio
