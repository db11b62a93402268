// Reading and writing the speech file: RIFF/WAVE, 16-bit PCM, mono.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace pinorama::speechgen {

// Writes beside `path` first and renames, so a failed run never leaves a
// partial file under the final name. Throws std::runtime_error on failure.
void WriteWave(const std::filesystem::path& path, std::span<const std::int16_t> samples,
               int sample_rate);

struct WaveContents {
  int format = 0;  // libsndfile's SF_FORMAT_* bits
  int channels = 0;
  int sample_rate = 0;
  std::vector<std::int16_t> samples;  // the first channel
};

WaveContents ReadWave(const std::filesystem::path& path);

}  // namespace pinorama::speechgen
