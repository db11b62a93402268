/*
 * Tests StretchedSpan, which reads a buffer of samples out through a SpeechStretcher until Ended.
 * The output length must depend only on the tempo, whatever the read size, and a new span on the
 * same stretcher must start clean.
 */
#include "platform/audio/stretched_span.h"

#include <gtest/gtest.h>

#include <vector>

namespace pinorama::audio {
namespace {

// Reads until Read returns 0. A read shorter than the buffer is allowed only once the span has
// ended.
std::vector<int16_t> ReadAll(StretchedSpan& span, size_t readSize) {
  std::vector<int16_t> out;
  std::vector<int16_t> buffer(readSize);
  for (size_t n; (n = span.Read(buffer)) > 0;) {
    EXPECT_TRUE(n == readSize || span.Ended()) << "a short read before the end";
    out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(n));
  }
  EXPECT_TRUE(span.Ended());
  return out;
}

TEST(StretchedSpanTest, GivesSpanOverTempoSamplesWhateverTheReadSize) {
  std::vector<int16_t> samples(10000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 37) % 2000 - 1000);
  for (const int tempo : {50, 100, 200, 300}) {
    for (const size_t readSize : {size_t{1}, size_t{7}, size_t{512}, size_t{5000}}) {
      SCOPED_TRACE(testing::Message() << tempo << "% reads of " << readSize);
      SpeechStretcher stretcher(22050, tempo);
      StretchedSpan span(stretcher, samples);
      const std::vector<int16_t> out = ReadAll(span, readSize);
      // The length is samples*100/tempo rounded to nearest: 10000 samples at 300% give (1000000 +
      // 150) / 300 = 3333.
      EXPECT_EQ(out.size(), (samples.size() * 100 + static_cast<size_t>(tempo) / 2) / static_cast<size_t>(tempo));
      if (tempo == 100) {
        EXPECT_EQ(out, samples);
      }
    }
  }
}

TEST(StretchedSpanTest, AnEmptySpanEndsAtOnceAndANewSpanDropsTheOldOne) {
  SpeechStretcher stretcher(22050, 200);
  {
    // This span goes out of scope after one read, with most of its samples unread. The empty span
    // below must still end at once, with none of them.
    StretchedSpan first(stretcher, std::vector<int16_t>(8000, 3000));
    std::vector<int16_t> buffer(100);
    ASSERT_EQ(first.Read(buffer), 100u);
  }
  StretchedSpan empty(stretcher, {});
  std::vector<int16_t> buffer(100);
  EXPECT_EQ(empty.Read(buffer), 0u);
  EXPECT_TRUE(empty.Ended());
}

}  // namespace
}  // namespace pinorama::audio
