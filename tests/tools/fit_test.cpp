#include "tools/speech_generator/fit.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/speech_generator/clip.h"
#include "tools/speech_generator/speech_file.h"

namespace pinorama::speechgen {
namespace {

// Stands in for the voice: a fixed part (pauses do not speed up) and a part
// that shortens with the rate, in proportion or faster, framed by silence as
// real synthesis is.
struct FakeVoice {
  std::int64_t fixed = 0;
  std::int64_t at_normal_rate = 0;
  bool shortens_faster = false;
  int* calls = nullptr;

  std::int64_t Sound(int rate) const {
    std::int64_t varying = at_normal_rate * kNormalRate / rate;
    if (shortens_faster) varying = varying * kNormalRate / rate;
    return fixed + varying;
  }
  std::vector<std::int16_t> operator()(std::string_view, int rate) const {
    if (calls != nullptr) ++*calls;
    const std::int64_t sound = Sound(rate);
    std::vector<std::int16_t> out(500, 0);
    out.insert(out.end(), static_cast<std::size_t>(sound), 8000);
    out.insert(out.end(), 700, 0);
    return out;
  }
  std::int64_t Trimmed(int rate) const { return Sound(rate) + kLeadIn + kTailOut; }
};

struct FitCase {
  const char* name;
  FakeVoice voice;
  std::int64_t room;
};

class FitToRoomTest : public ::testing::TestWithParam<FitCase> {};

// The phrase is spoken at the normal rate if it fits, otherwise at the
// slowest step of rate that makes it fit: never faster than it needs.
TEST_P(FitToRoomTest, UsesTheSlowestRateThatFits) {
  const FitCase& c = GetParam();
  int calls = 0;
  FakeVoice voice = c.voice;
  voice.calls = &calls;
  const FittedSpeech fitted = FitToRoom("phrase_x", "x", c.room, voice);

  EXPECT_LE(static_cast<std::int64_t>(fitted.samples.size()), c.room);
  EXPECT_EQ(voice.Trimmed(fitted.rate), static_cast<std::int64_t>(fitted.samples.size()));
  EXPECT_EQ(voice.Trimmed(kNormalRate), fitted.natural_length);
  EXPECT_GE(fitted.rate, kNormalRate);
  EXPECT_LE(fitted.rate, kMaxRate);
  if (fitted.rate > kNormalRate) {
    EXPECT_GT(voice.Trimmed(fitted.rate - kRateStep), c.room);
  }
  EXPECT_LE(calls, 2 + (kMaxRate - kNormalRate) / kRateStep);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitToRoomTest,
    ::testing::Values(FitCase{"FitsAsItIs", {0, 5000}, 9000},
                      FitCase{"FitsExactly", {0, 5000}, 5000 + kLeadIn + kTailOut},
                      FitCase{"OneSampleTooLong", {0, 5000}, 5000 + kLeadIn + kTailOut - 1},
                      FitCase{"NeedsProportionalSpeedUp", {0, 13000}, 10000},
                      // The fixed part makes the first estimate too slow.
                      FitCase{"EstimateFallsShort", {3000, 9000}, 10000},
                      // Shortening faster than the rate rises: the estimate overshoots.
                      FitCase{"EstimateOvershoots", {0, 12000, true}, 8000},
                      FitCase{"FitsOnlyAtTheFastestRate", {0, 12000}, 7000 + kLeadIn + kTailOut}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FitToRoom, FailsNamingThePhraseAndBothLengthsWhenEvenTheFastestRateIsTooSlow) {
  const FakeVoice voice{0, 12000, false};
  const std::int64_t room = 6000;
  try {
    FitToRoom("phrase_tens_40", "quarenta", room, voice);
    FAIL() << "no error";
  } catch (const FitError& error) {
    const std::string message = error.what();
    EXPECT_NE(std::string::npos, message.find("phrase_tens_40")) << message;
    EXPECT_NE(std::string::npos, message.find(std::to_string(room))) << message;
    EXPECT_NE(std::string::npos, message.find(std::to_string(voice.Trimmed(kMaxRate))))
        << message;
  }
}

TEST(FitToRoom, FailsForATextThatGivesNoSound) {
  const auto silent = [](std::string_view, int) { return std::vector<std::int16_t>(4000, 3); };
  EXPECT_THROW(
      {
        try {
          FitToRoom("phrase_and", "", 4000, silent);
        } catch (const FitError& error) {
          EXPECT_NE(std::string::npos, std::string(error.what()).find("phrase_and"));
          throw;
        }
      },
      FitError);
}

// What the tool does for a phrase whose span is too short, with the real voice.
TEST(BuildSpeechFile, FailsNamingAPhraseTheVoiceCannotFit) {
  const Clip clip{"phrase_tens_40", "quarenta", {1000, 6000}};
  try {
    BuildSpeechFile({&clip, 1}, SynthesiseInChild);
    FAIL() << "no error";
  } catch (const FitError& error) {
    const std::string message = error.what();
    EXPECT_NE(std::string::npos, message.find("phrase_tens_40")) << message;
    EXPECT_NE(std::string::npos, message.find(std::to_string(5000 - kQuietTail))) << message;
  }
}

// Each clip goes at its span's start, its speech fitted to leave the quiet
// tail, with silence everywhere else.
TEST(BuildSpeechFile, PlacesEachClipAtItsSpanStart) {
  const FakeVoice voice{0, 2000};
  const std::vector<Clip> clips{{"a", "a", {100, 5000}},
                                {"b", "b", {5000, 5000 + 2000 + kLeadIn + kTailOut + kQuietTail}},
                                {"c", "c", {20000, 22000}},
                                // Would fill its span, leaving no quiet tail.
                                {"d", "d", {22000, 22000 + 2000 + kLeadIn + kTailOut}}};
  const SpeechFile file = BuildSpeechFile(clips, voice);

  ASSERT_EQ(static_cast<std::size_t>(clips.back().span.end), file.samples.size());
  ASSERT_EQ(clips.size(), file.report.size());
  EXPECT_EQ(kNormalRate, file.report[0].rate);
  EXPECT_EQ(kNormalRate, file.report[1].rate);  // exactly fills its room
  EXPECT_GT(file.report[2].rate, kNormalRate);
  EXPECT_GT(file.report[3].rate, kNormalRate);
  std::vector<bool> speaks(file.samples.size(), false);
  for (std::size_t i = 0; i < clips.size(); ++i) {
    SCOPED_TRACE(clips[i].label);
    const auto start = static_cast<std::size_t>(clips[i].span.start);
    EXPECT_EQ(0, file.samples[start]);  // the faded lead-in
    EXPECT_EQ(8000, file.samples[start + static_cast<std::size_t>(kLeadIn)]);
    EXPECT_EQ(clips[i].span.length(), file.report[i].span_length);
    EXPECT_LE(file.report[i].length + kQuietTail, clips[i].span.length());
    for (std::int64_t k = 0; k < file.report[i].length; ++k) {
      speaks[start + static_cast<std::size_t>(k)] = true;
    }
  }
  for (std::size_t i = 0; i < file.samples.size(); ++i) {
    if (!speaks[i]) {
      ASSERT_EQ(0, file.samples[i]) << "at " << i;
    }
  }
}

}  // namespace
}  // namespace pinorama::speechgen
