/*
 * Checks what FillToneBuffer writes into a ToneBuffer for a given frequency: a 44-byte wave
 * header, then a square wave of whole periods at 11025 samples per second. Each period is a run of
 * low samples (96) followed by a run of high samples (160), and the data always ends on one rest
 * sample (128). The buffer is pre-filled with a marker value so the tests can prove that no byte
 * past the reported data size is written, except one allowed overrun byte. Frequencies sweep the
 * ordinary range and the edges where the period shrinks to two, one or zero samples.
 */
#include "console/tone_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace pinorama::console {
namespace {

// Marker value the writer never emits (it writes only header bytes, 96, 160 and 128), so any byte
// still holding it was not touched.
constexpr uint8_t kUntouched = 7;
constexpr std::size_t kDataStart = 44;

// Little-endian read of a header field. For example, bytes 0x11 0x2B 0 0 give 0x2B11 = 11025.
uint32_t Le32(const ToneBuffer& b, std::size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Pairs the buffer with the size that FillToneBuffer returned, so each test checks the header
// against the count the writer reported.
struct Tone {
  ToneBuffer buffer;
  uint32_t dataSize;
};

Tone Fill(uint16_t hz) {
  Tone tone;
  // The fill must happen before the call: the overrun and untouched-area checks depend on it.
  tone.buffer.fill(kUntouched);
  tone.dataSize = FillToneBuffer(tone.buffer, hz);
  return tone;
}

// Runs of equal bytes in the data, as (value, length) pairs.
std::vector<std::pair<uint8_t, std::size_t>> Runs(const Tone& tone) {
  std::vector<std::pair<uint8_t, std::size_t>> runs;
  // Walks only the data area, 44 up to 44 + dataSize, so zero data gives no runs at all.
  for (std::size_t i = kDataStart; i < kDataStart + tone.dataSize; ++i) {
    if (runs.empty() || runs.back().first != tone.buffer[i]) {
      runs.emplace_back(tone.buffer[i], 0);
    }
    ++runs.back().second;
  }
  return runs;
}

TEST(ToneWave, HeaderDescribesEightBitMonoPcmAt11025Hz) {
  const Tone tone = Fill(500);
  const std::vector<uint8_t> expected = {
      'R', 'I', 'F', 'F', 0, 0, 0, 0,                   // size checked below
      'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
      16, 0, 0, 0, 1, 0, 1, 0,                          // fmt size, PCM, mono
      0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0,               // 11025 Hz, 11025 bytes/s
      1, 0, 8, 0, 'd', 'a', 't', 'a'};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Bytes 4..7 hold the RIFF size, which depends on the data size and is checked separately
    // below.
    if (i >= 4 && i < 8) continue;
    EXPECT_EQ(tone.buffer[i], expected[i]) << "header byte " << i;
  }
  EXPECT_EQ(Le32(tone.buffer, 40), tone.dataSize);
  EXPECT_EQ(Le32(tone.buffer, 4), tone.dataSize + 36);
}

TEST(ToneWave, FiveHundredHertzHas498PeriodsOf22Or23Samples) {
  const Tone tone = Fill(500);
  // With integer division, 498 * 11025 / 500 = 5490450 / 500 = 10980 bytes of data.
  const uint32_t d = (498u * 11025u) / 500u;
  ASSERT_EQ(tone.dataSize, d);
  EXPECT_EQ(Le32(tone.buffer, 40), d);
  EXPECT_EQ(Le32(tone.buffer, 4), d + 36);

  // Period j starts at 44 + j * 11025 div 500 with 11 low samples, and its
  // high half runs to the next start.
  for (uint32_t j = 0; j < 498; ++j) {
    // Truncating the running position makes the periods 22 or 23 long. For example, j = 19 starts
    // at offset 418 and j = 20 at offset 441, a period of 23.
    const uint32_t start = 44 + j * 11025 / 500;
    const uint32_t next = 44 + (j + 1) * 11025 / 500;
    for (uint32_t i = start; i < start + 11; ++i) ASSERT_EQ(tone.buffer[i], 96) << "j=" << j << " i=" << i;
    // For the last period, next - 1 is 44 + 10979, the final data byte, which holds the rest
    // sample and not a high one.
    for (uint32_t i = start + 11; i < next - (j == 497 ? 1 : 0); ++i) {
      ASSERT_EQ(tone.buffer[i], 160) << "j=" << j << " i=" << i;
    }
  }
  EXPECT_EQ(tone.buffer[44 + d - 1], 128);
}

TEST(ToneWave, DataHoldsWholePeriodsAndEndsAtRest) {
  struct {
    uint16_t hz;
    std::size_t period;
    std::size_t periods;
  } const cases[] = {
      {100, 110, 99}, {400, 27, 398}, {500, 22, 498}, {800, 13, 796}, {1600, 6, 1593},
      // The last period ends on the last byte of the sample area.
      {257, 42, 256},
  };
  for (const auto& c : cases) {
    const Tone tone = Fill(c.hz);
    // The table's period is 11025 / hz truncated; for example, 400 Hz gives 27, so the low run is
    // 13 and the high run is 14 or 15.
    EXPECT_EQ(tone.dataSize, c.periods * 11025 / c.hz) << c.hz;
    const auto runs = Runs(tone);
    // Each period gives one low and one high run, plus one run for the single rest byte at the
    // end.
    ASSERT_EQ(runs.size(), 2 * c.periods + 1) << c.hz;
    ASSERT_EQ(runs.back(), std::make_pair(uint8_t{128}, std::size_t{1})) << c.hz;
    for (std::size_t j = 0; j < c.periods; ++j) {
      ASSERT_EQ(runs[2 * j], std::make_pair(uint8_t{96}, c.period / 2)) << c.hz << " period " << j;
      ASSERT_EQ(runs[2 * j + 1].first, 160) << c.hz << " period " << j;
      // The rest sample takes the place of the last high one.
      const std::size_t high = runs[2 * j + 1].second + (j + 1 == c.periods ? 1 : 0);
      const std::size_t shortHigh = c.period - c.period / 2;
      ASSERT_TRUE(high == shortHigh || high == shortHigh + 1) << c.hz << " period " << j << ": " << high;
    }
  }
}

// From 5513 Hz, 11025 / hz truncates to at most 1 sample per period, so no low run fits.
TEST(ToneWave, FromHalfTheSampleRateUpTheDataIsConstantHighEndingAtRest) {
  for (uint16_t hz : std::initializer_list<uint16_t>{5513, 7000, 11025, 11026, 20000, 65535}) {
    const Tone tone = Fill(hz);
    const auto runs = Runs(tone);
    ASSERT_EQ(runs.size(), 2u) << hz;
    EXPECT_EQ(runs[0].first, 160) << hz;
    EXPECT_EQ(runs[1], std::make_pair(uint8_t{128}, std::size_t{1})) << hz;
    EXPECT_LE(kDataStart + tone.dataSize, 11026u) << hz;
  }
}

// Every frequency up to 1000 Hz, a spread above it and the edges where the
// period shrinks to two, one and no samples.
std::vector<uint32_t> SampleFrequencies() {
  std::vector<uint32_t> all;
  // Every frequency up to 999 Hz, then steps of 13 up to 11025.
  for (uint32_t hz = 1; hz <= 11025; hz += (hz < 1000 ? 1 : 13)) all.push_back(hz);
  // 3675 divides 11025 into periods of 3 and 3676 into periods of 2. 5512 still gives 2 and 5513
  // gives 1. 11025 gives 1 and 11026 gives 0. All values fit the uint16_t cast below.
  for (uint32_t hz : {3675u, 3676u, 5512u, 5513u, 11024u, 11025u, 11026u, 44100u, 65535u}) all.push_back(hz);
  return all;
}

TEST(ToneWave, AnyFrequencyStaysInsideTheSampleAreaAndUsesThreeLevels) {
  ToneBuffer buffer;
  for (uint32_t hz : SampleFrequencies()) {
    buffer.fill(kUntouched);
    const uint32_t d = FillToneBuffer(buffer, static_cast<uint16_t>(hz));
    ASSERT_EQ(Le32(buffer, 40), d) << hz;
    ASSERT_EQ(Le32(buffer, 4), d + 36) << hz;
    const auto data = buffer.begin() + kDataStart;
    const auto end = data + d;
    if (d > 0) {
      // Every data byte before the last must be low or high.
      const auto bad = std::find_if(data, end - 1, [](uint8_t b) { return b != 96 && b != 160; });
      ASSERT_EQ(bad, end - 1) << hz << ": byte " << (bad - buffer.begin()) << " is " << int{*bad};
      ASSERT_EQ(*(end - 1), 128) << hz;
    }
    // The last period's final high sample may land one byte past the data,
    // but never past the sample area.
    ASSERT_TRUE(*end == kUntouched || (*end == 160 && end - buffer.begin() <= 11025)) << hz;
    // Starts one past the end because the byte at the end itself may hold the permitted overrun.
    const auto touched = std::find_if(end + 1, buffer.end(), [](uint8_t b) { return b != kUntouched; });
    ASSERT_EQ(touched, buffer.end()) << hz << ": byte " << (touched - buffer.begin());
  }
}

TEST(ToneWave, FrequenciesWithNoWholePeriodGiveEmptyData) {
  // Neither frequency fits a whole period, yet the header is still written, with a RIFF size of 0
  // + 36.
  for (uint16_t hz : std::initializer_list<uint16_t>{0, 1}) {
    const Tone tone = Fill(hz);
    EXPECT_EQ(tone.dataSize, 0u) << hz;
    EXPECT_EQ(Le32(tone.buffer, 40), 0u) << hz;
    EXPECT_EQ(Le32(tone.buffer, 4), 36u) << hz;
    EXPECT_EQ(std::string(tone.buffer.begin(), tone.buffer.begin() + 4), "RIFF") << hz;
    for (std::size_t i = kDataStart; i < tone.buffer.size(); ++i) {
      ASSERT_EQ(tone.buffer[i], kUntouched) << hz << " at " << i;
    }
  }
}

}  // namespace
}  // namespace pinorama::console
