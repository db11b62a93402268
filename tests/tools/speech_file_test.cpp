// The speech file the build made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sndfile.h>
#include <string>
#include <vector>

#include "platform/audio/speech_rate.h"
#include "speech/phrases.h"
#include "tools/speech_generator/clip.h"
#include "tools/speech_generator/layout.h"
#include "tools/speech_generator/wave_file.h"
#include "tools/speech_generator/wording.h"

namespace pinorama::speechgen {
namespace {

// Reads four bytes from at as a little-endian unsigned number; the top byte is cast before
// shifting by 24 so the shift cannot overflow a signed int.
std::uint32_t Le32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
// Reads two bytes from at as a little-endian number.
std::uint16_t Le16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

class SpeechFileTest : public ::testing::Test {
 protected:
  // The file is read once for the whole suite and shared by every test through contents_, which
  // TearDownTestSuite deletes.
  static void SetUpTestSuite() { contents_ = new WaveContents(ReadWave(PINORAMA_SPEECH_FILE)); }
  static void TearDownTestSuite() {
    delete contents_;
    contents_ = nullptr;
  }
  static const std::vector<std::int16_t>& Samples() { return contents_->samples; }

  static WaveContents* contents_;
};
WaveContents* SpeechFileTest::contents_ = nullptr;

// Checks the raw header at fixed offsets: the RIFF size at 4 is the file size less 8, the format
// tag is at 20, the channel count at 22, the sample rate at 24 and the bits per sample at 34. With
// one channel, sample N is frame N.
TEST_F(SpeechFileTest, IsPcm16MonoWaveAt22050WhereSampleNIsFrameN) {
  std::ifstream in(PINORAMA_SPEECH_FILE, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(0, std::memcmp(bytes.data(), "RIFF", 4));
  EXPECT_EQ(bytes.size() - 8, Le32(bytes, 4));
  EXPECT_EQ(0, std::memcmp(bytes.data() + 8, "WAVE", 4));
  ASSERT_EQ(0, std::memcmp(bytes.data() + 12, "fmt ", 4));
  EXPECT_EQ(1, Le16(bytes, 20));  // PCM
  EXPECT_EQ(1, Le16(bytes, 22));  // mono
  EXPECT_EQ(22050u, Le32(bytes, 24));
  EXPECT_EQ(16, Le16(bytes, 34));

  EXPECT_EQ(SF_FORMAT_WAV | SF_FORMAT_PCM_16, contents_->format);
  EXPECT_EQ(1, contents_->channels);
  EXPECT_EQ(platform::audio::kSpeechFileSampleRate, contents_->sample_rate);
  std::int64_t last_end = 0;
  // The file holds exactly as many samples as the latest span end, so nothing follows the last
  // phrase.
  for (const auto& phrase : speech::kAllPhrases) last_end = std::max(last_end, SpanOf(phrase).end);
  EXPECT_EQ(static_cast<std::size_t>(last_end), Samples().size());
}

TEST_F(SpeechFileTest, EverySpanHoldsSpeechFromItsStart) {
  for (const auto& phrase : speech::kAllPhrases) {
    SCOPED_TRACE(std::string(phrase.name));
    const SampleSpan span = SpanOf(phrase);
    const auto begin = Samples().begin() + span.start;
    const auto end = Samples().begin() + span.end;
    const auto first_sound = std::find_if(begin, end, IsSound);
    ASSERT_NE(end, first_sound) << "no sound";
    // Speech must begin within kMaxOnset samples of the span's start.
    EXPECT_LT(first_sound - begin, kMaxOnset);
    // Real speech, not a click: even the shortest word has over 100 ms.
    const auto loud = std::count_if(begin, end, IsSound);
    EXPECT_GT(loud, SamplesFor(100));
  }
}

// Spans touch each other and the title phrases lie inside the help: wherever
// a span begins or ends, the 5 ms before it are silent, so no word is cut.
TEST_F(SpeechFileTest, EverySpanBoundaryFallsInSilence) {
  for (const auto& phrase : speech::kAllPhrases) {
    SCOPED_TRACE(std::string(phrase.name));
    const SampleSpan span = SpanOf(phrase);
    for (const std::int64_t boundary : {span.start, span.end}) {
      // The window is clamped at 0 for a boundary near the start of the file. Every sample in it
      // must be exactly zero, which is stricter than IsSound.
      const auto quiet_from = Samples().begin() + std::max<std::int64_t>(0, boundary - kQuietTail);
      const auto loud = std::find_if(quiet_from, Samples().begin() + boundary,
                                     [](std::int16_t s) { return s != 0; });
      EXPECT_EQ(Samples().begin() + boundary, loud) << "sound before sample " << boundary;
    }
  }
}

TEST_F(SpeechFileTest, IsSilentOutsideEverySpan) {
  std::vector<bool> covered(Samples().size(), false);
  for (const auto& phrase : speech::kAllPhrases) {
    const SampleSpan span = SpanOf(phrase);
    // Spans nest, since the titles lie inside the help, so each one is marked by filling rather
    // than by adding up lengths.
    std::fill(covered.begin() + span.start, covered.begin() + span.end, true);
  }
  std::int64_t stray = 0;
  std::int64_t first_stray = -1;
  for (std::size_t i = 0; i < Samples().size(); ++i) {
    if (!covered[i] && Samples()[i] != 0) {
      if (first_stray < 0) first_stray = static_cast<std::int64_t>(i);
      ++stray;
    }
  }
  // Every stray sample is counted, but only the first is reported, to show where to look.
  EXPECT_EQ(0, stray) << "first at sample " << first_stray;
  EXPECT_GT(std::count(covered.begin(), covered.end(), false), 0);  // there are gaps
}

// The help is heard whole: every piece of it around the title phrases speaks
// from the start of its gap too.
TEST_F(SpeechFileTest, EveryPieceOfTheHelpSpeaksFromItsStart) {
  // The help's pieces come from PlanClips, because SpanOf gives only the help's whole span.
  const auto clips = PlanClips(speech::kAllPhrases, GameWordings());
  int pieces = 0;
  for (const auto& clip : clips) {
    if (clip.label.rfind(speech::phrase_help.name, 0) != 0) continue;
    SCOPED_TRACE(clip.label);
    ++pieces;
    const auto begin = Samples().begin() + clip.span.start;
    const auto end = Samples().begin() + clip.span.end;
    const auto first_sound = std::find_if(begin, end, IsSound);
    ASSERT_NE(end, first_sound) << "no sound";
    EXPECT_LT(first_sound - begin, kMaxOnset);
  }
  // Four pieces, matching the three extra clips PlanClips makes for the help.
  EXPECT_EQ(4, pieces);
}

}  // namespace
}  // namespace pinorama::speechgen
