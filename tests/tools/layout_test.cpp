/*
 * Tests PlanClips, which turns phrases, each a name with start and end samples given as text,
 * together with their wordings into clips in file order. On the game's own table it gives one clip
 * per phrase except the help, which is cut into pieces around the title phrases lying inside it.
 * Spans may touch but may not partly overlap or repeat. Each bad layout is rejected with an
 * exception whose message names the phrase or the problem.
 */
#include "tools/speech_generator/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speech/phrases.h"
#include "tools/speech_generator/wording.h"

namespace pinorama::speechgen {
namespace {

using speech::Phrase;

TEST(PlanClips, GivesEveryGamePhraseOneClipAndSplitsTheHelpAroundTheTitles) {
  const auto clips = PlanClips(speech::kAllPhrases, GameWordings());

  // The help becomes four pieces instead of one clip, hence three clips more than there are
  // phrases.
  ASSERT_EQ(speech::kAllPhrases.size() + 3, clips.size());
  std::vector<SampleSpan> help;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (i > 0) {
      // Clips come sorted by start and never overlap; one clip ending where the next starts is
      // allowed.
      EXPECT_LE(clips[i - 1].span.end, clips[i].span.start) << clips[i].label;
    }
    EXPECT_FALSE(clips[i].text.empty()) << clips[i].label;
    // rfind with position 0 is a prefix test, so this matches every label that starts with
    // phrase_help.
    if (clips[i].label.rfind("phrase_help", 0) == 0) help.push_back(clips[i].span);
  }
  // In file order the help is broken by title 1, title 3 and title 2.
  const std::vector<SampleSpan> expected{
      {300, 50000}, {95000, 570000}, {590000, 710000}, {770000, 800000}};
  // The gaps between these pieces are 50000 to 95000, 570000 to 590000 and 710000 to 770000, where
  // the help is broken.
  EXPECT_EQ(expected, help);
  for (const auto& phrase : speech::kAllPhrases) {
    // The help is skipped because its one span is split into the pieces checked above; every other
    // phrase must keep its label and its SpanOf span unchanged.
    if (phrase.name == speech::phrase_help.name) continue;
    const bool found = std::any_of(clips.begin(), clips.end(), [&](const Clip& clip) {
      return clip.label == phrase.name && clip.span == SpanOf(phrase);
    });
    EXPECT_TRUE(found) << phrase.name;
  }
}

TEST(PlanClips, TouchingSpansAreAllowed) {
  const std::vector<Phrase> phrases{{"a", "100", "200"}, {"b", "200", "300"}};
  const std::vector<PhraseWording> wordings{{"a", {"x"}}, {"b", {"y"}}};
  const auto clips = PlanClips(phrases, wordings);
  ASSERT_EQ(2u, clips.size());
  EXPECT_EQ((SampleSpan{100, 200}), clips[0].span);
  EXPECT_EQ((SampleSpan{200, 300}), clips[1].span);
}

// named_in_message is a substring the error text must contain: either a phrase name or a word for
// the problem, such as overlap.
struct BadLayout {
  const char* name;
  std::vector<Phrase> phrases;
  std::vector<PhraseWording> wordings;
  const char* named_in_message;
};

class PlanClipsRejects : public ::testing::TestWithParam<BadLayout> {};

TEST_P(PlanClipsRejects, NamingTheCulprit) {
  const BadLayout& c = GetParam();
  try {
    // Any std::exception is accepted here; only its message is checked.
    PlanClips(c.phrases, c.wordings);
    FAIL() << "accepted";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find(c.named_in_message))
        << error.what();
  }
}

// In OnePieceTooFew, inner lies inside outer, so outer needs a wording piece on each side of it
// but has only one. In OnePieceTooMany, a phrase with nothing inside it gets two pieces. The last
// four cases reject a start or end that does not parse, a negative start, an end before its start,
// and an empty span.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanClipsRejects,
    ::testing::Values(
        BadLayout{"PhraseWithoutWording",
                  {{"a", "0", "10"}, {"b", "10", "20"}}, {{"a", {"x"}}}, "b"},
        BadLayout{"WordingForNoPhrase", {{"a", "0", "10"}}, {{"a", {"x"}}, {"zz", {"y"}}}, "zz"},
        BadLayout{"OnePieceTooFew",
                  {{"outer", "0", "100"}, {"inner", "40", "60"}},
                  {{"outer", {"x"}}, {"inner", {"y"}}},
                  "outer"},
        BadLayout{"OnePieceTooMany", {{"a", "0", "10"}}, {{"a", {"x", "y"}}}, "a"},
        BadLayout{"PartialOverlap",
                  {{"a", "0", "100"}, {"b", "50", "150"}},
                  {{"a", {"x"}}, {"b", {"y"}}},
                  "overlap"},
        BadLayout{"SameSpanTwice",
                  {{"a", "0", "100"}, {"b", "0", "100"}},
                  {{"a", {"x"}}, {"b", {"y"}}},
                  "same span"},
        BadLayout{"NotANumber", {{"a", "12x", "20"}}, {{"a", {"x"}}}, "a"},
        BadLayout{"Negative", {{"a", "-5", "20"}}, {{"a", {"x"}}}, "a"},
        BadLayout{"EndBeforeStart", {{"a", "20", "10"}}, {{"a", {"x"}}}, "a"},
        BadLayout{"Empty", {{"a", "10", "10"}}, {{"a", {"x"}}}, "a"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pinorama::speechgen
