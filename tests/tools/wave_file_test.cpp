/*
 * Checks that WriteWave and ReadWave carry 16-bit mono samples through a WAV file in the system
 * temporary folder, and that failures throw std::runtime_error instead of leaving files behind.
 * The round-trip test writes, reads back the format, channel count, rate and samples, then
 * overwrites the same path and checks the result. Each test removes what it created.
 */
#include "tools/speech_generator/wave_file.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pinorama::speechgen {
namespace {

// The process id keeps concurrent test runs from sharing a file; nothing here removes the file, so
// each test deletes its own.
std::filesystem::path TestPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("pinorama_wave_" + std::to_string(::getpid()) + "_" + name);
}

TEST(WaveFile, WritesWhatItReadsBack) {
  const auto path = TestPath("roundtrip.wav");
  // Both 16-bit extremes and zeros are included, so a sign or clipping error on the way through
  // changes the read-back vector.
  const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234, 0};
  WriteWave(path, samples, 22050);
  const WaveContents read = ReadWave(path);
  EXPECT_EQ(SF_FORMAT_WAV | SF_FORMAT_PCM_16, read.format);
  EXPECT_EQ(1, read.channels);
  EXPECT_EQ(22050, read.sample_rate);
  EXPECT_EQ(samples, read.samples);
  // Replacing an existing file works and leaves no temporary file behind.
  WriteWave(path, {{5, 6}}, 22050);
  EXPECT_EQ((std::vector<std::int16_t>{5, 6}), ReadWave(path).samples);
  // WriteWave's working file is the target path with ".part" appended; after a successful replace
  // it must be gone.
  auto partial = path;
  partial += ".part";
  EXPECT_FALSE(std::filesystem::exists(partial));
  std::filesystem::remove(path);
}

TEST(WaveFile, FailuresAreReportedAndLeaveNoFile) {
  const auto directory = TestPath("missing_directory");
  // The parent directory does not exist: the write must throw and must not create that directory
  // as a side effect.
  EXPECT_THROW(WriteWave(directory / "ajj.dat", {{1, 2, 3}}, 22050), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(directory));

  const auto not_wave = TestPath("not_wave.dat");
  // The file has a plausible name but text content, so ReadWave has to reject it by what it
  // contains.
  std::ofstream(not_wave) << "this is not audio";
  EXPECT_THROW(ReadWave(not_wave), std::runtime_error);
  std::filesystem::remove(not_wave);
  EXPECT_THROW(ReadWave(TestPath("absent.wav")), std::runtime_error);
}

}  // namespace
}  // namespace pinorama::speechgen
