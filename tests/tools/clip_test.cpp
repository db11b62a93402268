/*
 * Tests TrimSilence, which cuts the quiet before and after a sound down to a short faded lead-in
 * and tail. A sound that reaches both edges of the buffer is kept as it is. A buffer with nothing
 * at or above kSoundThreshold, in either sign, trims to empty.
 */
#include "tools/speech_generator/clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pinorama::speechgen {
namespace {

// Builds before copies of floor, then sound, then after copies of floor; e.g. Framed(3000, sound,
// 4000, 100) is 8000 samples with the 1000 loud ones starting at index 3000.
std::vector<std::int16_t> Framed(std::size_t before, std::vector<std::int16_t> sound,
                                 std::size_t after, std::int16_t floor = 0) {
  std::vector<std::int16_t> out(before, floor);
  out.insert(out.end(), sound.begin(), sound.end());
  out.insert(out.end(), after, floor);
  return out;
}

TEST(TrimSilence, KeepsTheSoundWithAShortFadedLeadAndTail) {
  const std::vector<std::int16_t> sound(1000, 5000);
  // A low hiss below the threshold is silence too.
  const auto trimmed = TrimSilence(Framed(3000, sound, 4000, 100));

  // Of the 3000 leading and 4000 trailing hiss samples, only kLeadIn before and kTailOut after the
  // 1000 loud samples remain.
  ASSERT_EQ(static_cast<std::size_t>(kLeadIn + 1000 + kTailOut), trimmed.size());
  EXPECT_EQ(0, trimmed.front());
  EXPECT_EQ(0, trimmed.back());
  EXPECT_TRUE(std::equal(sound.begin(), sound.end(), trimmed.begin() + kLeadIn));
  // The fades only ever turn the level down.
  for (auto s : trimmed) EXPECT_LE(s, 5000);
  EXPECT_TRUE(std::none_of(trimmed.begin(), trimmed.begin() + kLeadIn, IsSound));
  EXPECT_TRUE(std::none_of(trimmed.end() - kTailOut, trimmed.end(), IsSound));
}

TEST(TrimSilence, SoundAtTheVeryEdgesIsKeptWhole) {
  const std::vector<std::int16_t> sound{-9000, 300, 12000, -257};
  EXPECT_EQ(sound, TrimSilence(sound));
}

TEST(TrimSilence, NothingAboveTheThresholdIsNoSound) {
  EXPECT_TRUE(TrimSilence({}).empty());
  // A value of kSoundThreshold - 1, positive or negative, sits just under the threshold, so a
  // whole buffer of it is silence.
  EXPECT_TRUE(TrimSilence(std::vector<std::int16_t>(5000, kSoundThreshold - 1)).empty());
  EXPECT_TRUE(TrimSilence(std::vector<std::int16_t>(5000, -(kSoundThreshold - 1))).empty());
}

}  // namespace
}  // namespace pinorama::speechgen
