// A phrase never holds up the end of the program, and no fault of the audio
// output holds up the game: whole runs on the headless platform, its audio
// output made to fail on demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/program.h"
#include "platform/audio/speech_commands.h"
#include "platform/headless/keyboard_script.h"
#include "speech/phrases.h"
#include "tests/game/game_fixture.h"

namespace pinorama::game {
namespace {

using platform::HeadlessOptions;
using platform::HeadlessPlatform;
using platform::KeyScript;
using platform::ScriptedMessage;

// The help is asked for during the title and plays from about 7 s on for
// 36 s; the request to end comes in the middle of it.
constexpr uint64_t kAskForHelpAt = 1000;
constexpr uint64_t kEndAt = 20000;

uint64_t SpanMs(const platform::SpanPlayed& span) {
  return static_cast<uint64_t>(span.to - span.from) * 1000 / platform::audio::kSpeechFileSampleRate;
}

TEST(PhraseWait, ARequestToEndDuringAPhraseActsAtOnce) {
  struct Case {
    const char* name;
    KeyScript request;
    int code;
  };
  const Case cases[] = {
      {"window closed", {ScriptedMessage{{platform::msg::Close, 0, 0}, 0, kEndAt}}, 0},
      {"Alt+F4", platform::PressKey(platform::vk::F4, platform::kModAlt, kEndAt), 0},
      {"Ctrl+Break", platform::PressKey(platform::vk::Cancel, platform::kModCtrl, kEndAt), 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TemporaryDirectory directory;
    HeadlessPlatform platform;
    platform.Script(platform::PressKey(platform::vk::F1, 0, kAskForHelpAt));
    platform.Script(platform::TypeText("\r", kAskForHelpAt + 10));
    platform.Script(c.request);

    EXPECT_EQ(RunPinorama(platform), c.code);

    ASSERT_FALSE(platform.Spans().empty());
    const platform::SpanPlayed& help = platform.Spans().back();
    ASSERT_EQ(std::to_string(help.from), speech::phrase_help.start);
    ASSERT_LT(help.startMs, kEndAt);
    // Cut where the request came, not 36 s later; nothing was said after.
    EXPECT_EQ(help.endMs, kEndAt);
    EXPECT_EQ(platform.Now(), kEndAt);
  }
}

TEST(PhraseWait, KeysDuringAPhraseWaitForItsEndAndKeepTheirOrder) {
  testing::TemporaryDirectory directory;
  HeadlessPlatform platform;
  // Typed during the first title phrase: "x" is an invalid option, then the
  // line "f" quits.
  platform.Script(platform::TypeText("x\rf\r", 500));

  EXPECT_EQ(RunPinorama(platform), 0);

  std::vector<std::string> heard;
  for (const platform::SpanPlayed& span : platform.Spans()) {
    EXPECT_EQ(span.endMs - span.startMs, SpanMs(span));  // every phrase to its end
    heard.push_back(testing::PhraseName(span.from, span.to));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"phrase_title_1", "phrase_title_2", "phrase_title_3",
                                             "phrase_digit_1", "phrase_invalid_option",
                                             "phrase_title_1", "phrase_title_2", "phrase_title_3",
                                             "phrase_digit_1"}));
}

TEST(PhraseWait, AudioFaultsNeverHoldUpTheGame) {
  struct Case {
    const char* name;
    HeadlessOptions options;
    uint64_t expectedMs;  // how long each wait lasts, beyond the span
    bool cut;             // or: each wait ends this long into its span
  };
  HeadlessOptions silentEnd;
  silentEnd.spanEndReported = false;
  HeadlessOptions lost;
  lost.deviceLostAfterMs = 100;
  const Case cases[] = {
      {"the end is never reported", silentEnd, platform::audio::kSpanWaitMarginMs, false},
      {"the device is lost in every phrase", lost, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TemporaryDirectory directory;
    HeadlessPlatform platform(c.options);
    platform.Script(platform::TypeText("f\r", 1000));

    EXPECT_EQ(RunPinorama(platform), 0);

    ASSERT_EQ(platform.Spans().size(), 4u);  // the title, then the game goes on
    for (const platform::SpanPlayed& span : platform.Spans()) {
      const uint64_t waited = span.endMs - span.startMs;
      EXPECT_EQ(waited, c.cut ? c.expectedMs : SpanMs(span) + c.expectedMs);
    }
    EXPECT_EQ(platform.Tones().size(), 3u);  // the exit tones
  }
}

TEST(PhraseWait, ASpeechFileAtAnotherRateIsNamedOnceAndNothingIsSaid) {
  testing::TemporaryDirectory directory;
  HeadlessOptions options;
  options.speechSampleRate = 100;
  HeadlessPlatform platform(options);
  platform.Script(platform::TypeText("x\rf\r", 1000));

  ::testing::internal::CaptureStderr();
  const int code = RunPinorama(platform);
  const std::string stderrText = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(platform.Spans().empty());
  EXPECT_EQ(stderrText,
            "pinorama: the speech file ajj.dat is 16-bit, 1 channel, 100 Hz, not 16-bit, 1 "
            "channel, 22050 Hz; the game goes on without speech\n");
  // Every phrase was asked for, and the game answered at once.
  EXPECT_EQ(platform.LogLines("mci open ").size(), 9u);
  EXPECT_EQ(platform.Now(), 1000u + 100 + 250 + 100 + 250 + 100);
}

}  // namespace
}  // namespace pinorama::game
