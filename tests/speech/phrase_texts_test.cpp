/*
 * Checks the words each phrase is said with. Every phrase in kAllPhrases has non-empty plain text
 * with no "[[" markup and no doubled spaces. PhraseWordings holds exactly one entry per phrase.
 * The help phrase contains the texts of the title phrases in order. ScoreText turns scores into
 * Portuguese number words, saying any score outside 0 to 1000 as the nearer end.
 */
#include "speech/phrase_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace pinorama::speech {
namespace {

TEST(PhraseTextsTest, EveryPhraseHasWords) {
  for (const Phrase& phrase : kAllPhrases) {
    SCOPED_TRACE(phrase.name);
    const std::string text = PhraseText(phrase);
    EXPECT_FALSE(text.empty());
    // Said by a speech service as it stands: no synthesiser markup.
    EXPECT_EQ(text.find("[["), std::string::npos);
    // A doubled space anywhere in a text fails, however the text was put together.
    EXPECT_EQ(text.find("  "), std::string::npos);
  }
  // An extra or missing entry in PhraseWordings fails here even when every PhraseText above
  // passed.
  EXPECT_EQ(PhraseWordings().size(), kAllPhrases.size());
}

TEST(PhraseTextsTest, APhraseHoldingOthersSaysTheirWordsInFileOrder) {
  const std::string help = PhraseText(phrase_help);
  const size_t name = help.find(PhraseText(phrase_title_1));
  const size_t helpKey = help.find(PhraseText(phrase_title_3));
  const size_t enter = help.find(PhraseText(phrase_title_2));
  ASSERT_NE(name, std::string::npos);
  ASSERT_NE(helpKey, std::string::npos);
  ASSERT_NE(enter, std::string::npos);
  EXPECT_TRUE(help.starts_with("Bem-vindo à ajuda do boliche Pinorama. O jogo"));
  // The found positions must rise as title_1, title_3, title_2: that is their order inside the
  // help text, not the order of their numbers.
  EXPECT_LT(name, helpKey);
  EXPECT_LT(helpKey, enter);
  EXPECT_TRUE(help.ends_with("Boa sorte!"));
}

TEST(PhraseTextsTest, ScoresAreSaidAsWords) {
  const struct {
    int32_t score;
    const char* words;
  } cases[] = {
      {0, "zero pontos"},
      {7, "sete pontos"},
      {10, "dez pontos"},
      {16, "dezesseis pontos"},
      {40, "quarenta pontos"},
      {58, "cinquenta e oito pontos"},
      {100, "cem pontos"},
      {101, "cento e um pontos"},
      {114, "cento e catorze pontos"},
      {230, "duzentos e trinta pontos"},
      {305, "trezentos e cinco pontos"},
      {999, "novecentos e noventa e nove pontos"},
      {1000, "mil pontos"},
      // Out of a game's range: said as its nearest end.
      {-3, "zero pontos"},
      {1200, "mil pontos"},
  };
  // Each case compares the whole string, so a missing "e" between hundreds, tens and units fails:
  // 100 is "cem" but 101 is "cento e um".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(ScoreText(c.score), c.words);
  }
}

}  // namespace
}  // namespace pinorama::speech
