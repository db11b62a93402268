// Wave images and files for the audio tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace pinorama::platform::testing {

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutId(std::vector<uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

// The layout the console builds its tones in: RIFF, fmt (16 bytes), data.
inline std::vector<uint8_t> MakeWaveImage(const std::vector<uint8_t>& samples,
                                          uint16_t bits = 8, uint16_t channels = 1,
                                          uint32_t rate = 11025) {
  std::vector<uint8_t> image;
  const uint16_t blockAlign = static_cast<uint16_t>(channels * bits / 8);
  PutId(image, "RIFF");
  PutU32(image, static_cast<uint32_t>(36 + samples.size()));
  PutId(image, "WAVE");
  PutId(image, "fmt ");
  PutU32(image, 16);
  PutU16(image, 1);
  PutU16(image, channels);
  PutU32(image, rate);
  PutU32(image, rate * blockAlign);
  PutU16(image, blockAlign);
  PutU16(image, bits);
  PutId(image, "data");
  PutU32(image, static_cast<uint32_t>(samples.size()));
  image.insert(image.end(), samples.begin(), samples.end());
  return image;
}

// A fresh directory under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    for (int attempt = 0; path_.empty(); ++attempt) {
      if (attempt == 100) throw std::runtime_error("no temporary directory could be made");
      const auto candidate = std::filesystem::temp_directory_path() /
                             ("pinorama-audio-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sample i of the test files: distinct over a long stretch, never zero.
inline int16_t TestSample(int64_t i) {
  return static_cast<int16_t>((i * 37) % 20000 + 1000);
}

// A 16-bit PCM WAV file of `frames` frames whose every channel carries
// TestSample(frame).
inline bool WriteTestWav(const std::filesystem::path& path, int64_t frames, int rate = 22050,
                         int channels = 1) {
  std::vector<uint8_t> samples;
  for (int64_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) PutU16(samples, static_cast<uint16_t>(TestSample(i)));
  }
  const std::vector<uint8_t> image = MakeWaveImage(samples, 16, static_cast<uint16_t>(channels),
                                                   static_cast<uint32_t>(rate));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  return static_cast<bool>(out);
}

}  // namespace pinorama::platform::testing
