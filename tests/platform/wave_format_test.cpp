/*
 * Parses RIFF/WAVE images held in memory and reads frame spans from wave files on disk. Images
 * from MakeWaveImage have the canonical 44-byte layout, so the damage cases can overwrite single
 * header fields at fixed offsets: the RIFF size at 4, the fmt size at 16, the format tag at 20,
 * channels at 22, rate at 24, block align at 32, bits at 34, and the data id and size at 36 and
 * 40. The parser must reject every broken or truncated image without reading past the buffer. The
 * WaveFile fixture writes test files into a temporary folder, and TestSample gives the expected
 * value of each frame.
 */
#include "platform/audio/pcm_wave_file.h"
#include "platform/audio/wave_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>

#include "tests/support/wave_files.h"

namespace pinorama::platform::audio {
namespace {

using platform::testing::MakeWaveImage;
using platform::testing::PutId;
using platform::testing::PutU32;
using platform::testing::TempDir;
using platform::testing::TestSample;
using platform::testing::WriteTestWav;

// Writes v little-endian into the four bytes at the given offset, as RIFF stores its sizes.
void SetU32(std::vector<uint8_t>& image, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::optional<PcmClip> Parse(const std::vector<uint8_t>& image) {
  return ParseWaveImage(std::span<const uint8_t>(image.data(), image.size()));
}

// The default MakeWaveImage is 8-bit mono at 11025 Hz, and its declared size must cover exactly
// the whole image.
TEST(WaveImage, ReadsTheConsoleToneLayout) {
  const std::vector<uint8_t> samples = {96, 96, 160, 160, 160, 128};
  const std::vector<uint8_t> image = MakeWaveImage(samples);
  ASSERT_EQ(DeclaredWaveImageSize(image.data()), image.size());

  const std::optional<PcmClip> clip = Parse(image);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->format, SampleFormat::U8);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_EQ(clip->rate, 11025);
  EXPECT_EQ(clip->bytes, samples);
}

// Builds a 2-channel 16-bit image that the canonical layout does not cover, so the parser has to
// walk its chunks instead of using fixed offsets.
TEST(WaveImage, SkipsOtherChunksWithTheirPaddingAndIgnoresBytesPastTheRiffEnd) {
  // fmt with the 2-byte extension, then an odd-sized chunk and its pad byte.
  std::vector<uint8_t> image;
  PutId(image, "RIFF");
  PutU32(image, 0);
  PutId(image, "WAVE");
  PutId(image, "fmt ");
  // 18 rather than 16: the fmt chunk carries a 2-byte extension whose value is 0, and the parser
  // must step over it.
  PutU32(image, 18);
  platform::testing::PutU16(image, 1);
  platform::testing::PutU16(image, 2);
  PutU32(image, 22050);
  PutU32(image, 22050 * 4);
  // Block align 4 is 2 channels times 2 bytes; the parser checks that it agrees with them.
  platform::testing::PutU16(image, 4);
  platform::testing::PutU16(image, 16);
  platform::testing::PutU16(image, 0);
  PutId(image, "LIST");
  // An odd size of 3 is followed by one pad byte, the 0 inserted below, so the next chunk starts
  // at an even offset.
  PutU32(image, 3);
  image.insert(image.end(), {'a', 'b', 'c', 0});
  PutId(image, "data");
  // Nine bytes hold two whole 4-byte frames; the clip keeps 8 bytes and drops the stray one.
  PutU32(image, 9);  // two stereo frames and a stray byte
  image.insert(image.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The RIFF size counts everything after its own field, which is the total length minus 8, and it
  // is set only after the chunks are known.
  SetU32(image, 4, static_cast<uint32_t>(image.size() - 8));
  // These bytes lie past the declared RIFF end and must not reach the clip.
  image.insert(image.end(), {0xEE, 0xEE});  // not part of the image

  const std::optional<PcmClip> clip = Parse(image);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->format, SampleFormat::S16);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->rate, 22050);
  EXPECT_EQ(clip->bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(WaveImage, RejectsBrokenHeaders) {
  const std::vector<uint8_t> good = MakeWaveImage({96, 160, 96, 160});
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // The maximum-size cases use values where a 32-bit sum with their offset would wrap; they must
  // be rejected all the same. The no-data case renames the data chunk to tail and appends an id
  // past the RIFF end, so no data chunk is found inside it.
  const Case cases[] = {
      {"not RIFF", [](auto& b) { b[3] = 'X'; }},
      {"not WAVE", [](auto& b) { b[8] = 'X'; }},
      {"RIFF size past the buffer", [](auto& b) { SetU32(b, 4, static_cast<uint32_t>(b.size())); }},
      {"RIFF size at the maximum", [](auto& b) { SetU32(b, 4, 0xFFFFFFFF); }},
      {"data size past the RIFF end", [](auto& b) { SetU32(b, 40, 5); }},
      {"data size at the maximum", [](auto& b) { SetU32(b, 40, 0xFFFFFFFF); }},
      {"fmt size past the RIFF end", [](auto& b) { SetU32(b, 16, 0xFFFFFFF0); }},
      {"fmt too short", [](auto& b) { SetU32(b, 16, 12); }},
      {"not PCM", [](auto& b) { b[20] = 3; }},
      {"no channels", [](auto& b) { b[22] = 0; }},
      {"six channels", [](auto& b) { b[22] = 6; }},
      {"rate zero", [](auto& b) { SetU32(b, 24, 0); }},
      {"24-bit", [](auto& b) { b[34] = 24; }},
      {"block align disagrees", [](auto& b) { b[32] = 2; }},
      {"no data chunk", [](auto& b) { PutId(b, "junk"); std::copy_n("tail", 4, b.begin() + 36); }},
      {"no fmt chunk", [](auto& b) { std::copy_n("fmtx", 4, b.begin() + 12); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> image = good;
    c.damage(image);
    EXPECT_FALSE(Parse(image)) << c.name;
  }
}

// Every prefix shorter than the full image must fail, from the empty buffer up to one byte short.
TEST(WaveImage, EveryTruncationIsRejectedWithoutReadingPastIt) {
  const std::vector<uint8_t> good = MakeWaveImage({96, 160, 96, 160, 128});
  for (size_t size = 0; size < good.size(); ++size) {
    // An exact-size copy, so that a read past it is caught by the sanitizers.
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
    EXPECT_FALSE(ParseWaveImage(std::span<const uint8_t>(cut.data(), cut.size()))) << size;
  }
}

// The RIFF size counts from the WAVE id, so a size below 4 ends inside that id, before any chunk
// can begin.
TEST(WaveImage, ARiffSizeEndingInsideTheHeaderIsRejectedWithoutReadingOn) {
  for (uint32_t riffSize = 0; riffSize < 4; ++riffSize) {
    std::vector<uint8_t> image;
    PutId(image, "RIFF");
    PutU32(image, riffSize);
    PutId(image, "WAVE");
    // An exact-size copy of the header: a chunk read after it is caught by
    // the sanitizers.
    const std::vector<uint8_t> exact(image.begin(), image.end());
    EXPECT_FALSE(Parse(exact)) << riffSize;
  }
}

// Open turns the variant PcmWaveFile::Open returns into a file or nullptr, so a test can assert on
// it directly.
class WaveFile : public ::testing::Test {
 protected:
  std::filesystem::path File(const char* name) const { return dir_.Path() / name; }
  static std::unique_ptr<PcmWaveFile> Open(const std::filesystem::path& path) {
    auto opened = PcmWaveFile::Open(path);
    auto* file = std::get_if<std::unique_ptr<PcmWaveFile>>(&opened);
    return file != nullptr ? std::move(*file) : nullptr;
  }
  TempDir dir_;
};

TEST_F(WaveFile, ReadsExactlyTheSpanAskedFor) {
  const auto path = File("speech.wav");
  ASSERT_TRUE(WriteTestWav(path, 1000));
  std::unique_ptr<PcmWaveFile> file = Open(path);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->Layout().Frames(), 1000);
  EXPECT_EQ(file->Layout().rate, 22050);

  struct Span {
    int64_t from, to;
  };
  // Covers the first frame, a span in the middle of 401 frames, the last frame, and the whole
  // file; each frame read must equal TestSample at its index.
  for (const Span span : {Span{0, 1}, Span{300, 701}, Span{999, 1000}, Span{0, 1000}}) {
    std::optional<PcmClip> clip = file->Read(span.from, span.to);
    ASSERT_TRUE(clip) << span.from;
    EXPECT_EQ(clip->rate, 22050);
    ASSERT_EQ(clip->Frames(), static_cast<size_t>(span.to - span.from));
    std::vector<int16_t> samples(clip->Frames());
    std::memcpy(samples.data(), clip->bytes.data(), clip->bytes.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      ASSERT_EQ(samples[i], TestSample(span.from + static_cast<int64_t>(i))) << span.from;
    }
  }
}

TEST_F(WaveFile, SpansOutsideTheFileAreNotRead) {
  const auto path = File("speech.wav");
  ASSERT_TRUE(WriteTestWav(path, 1000));
  std::unique_ptr<PcmWaveFile> file = Open(path);
  ASSERT_TRUE(file);
  struct Span {
    int64_t from, to;
  };
  // Spans that pass the end, are empty, are reversed, start before frame 0, or lie far beyond the
  // file are all refused.
  for (const Span span : {Span{0, 1001}, Span{1000, 1001}, Span{500, 500}, Span{600, 500},
                          Span{-1, 10}, Span{2900000, 2936300}}) {
    EXPECT_FALSE(file->Read(span.from, span.to)) << span.from << " " << span.to;
  }
}

TEST_F(WaveFile, ACutShortFileKeepsTheSamplesItHas) {
  const auto path = File("cut.wav");
  ASSERT_TRUE(WriteTestWav(path, 1000));
  // 44 header bytes, 600 whole 16-bit frames and one stray byte: the layout keeps 600 frames and
  // drops the half frame.
  std::filesystem::resize_file(path, 44 + 2 * 600 + 1);
  std::unique_ptr<PcmWaveFile> file = Open(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Layout().Frames(), 600);
  EXPECT_TRUE(file->Read(0, 600));
}

TEST_F(WaveFile, MissingAndNonWaveFilesAreTold) {
  ASSERT_TRUE(WriteTestWav(File("stereo.wav"), 100, 22050, 2));
  std::ofstream(File("text.dat")) << "not a wave file at all, just some words\n";
  std::filesystem::create_directory(File("folder.wav"));
  struct Case {
    const char* name;
    std::optional<WaveFileError> error;
  };
  // A folder with a wave name counts as Missing, not as NotWave.
  const Case cases[] = {{"absent.wav", WaveFileError::Missing},
                        {"folder.wav", WaveFileError::Missing},
                        {"text.dat", WaveFileError::NotWave},
                        {"stereo.wav", std::nullopt}};
  for (const Case& c : cases) {
    auto opened = PcmWaveFile::Open(File(c.name));
    if (c.error) {
      ASSERT_TRUE(std::holds_alternative<WaveFileError>(opened)) << c.name;
      EXPECT_EQ(std::get<WaveFileError>(opened), *c.error) << c.name;
    } else {
      // Any PCM layout opens; whether it is speech is the command language's
      // business.
      ASSERT_FALSE(std::holds_alternative<WaveFileError>(opened)) << c.name;
    }
  }
}

}  // namespace
}  // namespace pinorama::platform::audio
