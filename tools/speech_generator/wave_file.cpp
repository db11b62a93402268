/*
 * Writes and reads the speech file through libsndfile. WriteWave writes 16-bit mono PCM to a
 * sibling ending in ".part", closes it to flush the header, then renames it over the target. A
 * PartialFile guard deletes that sibling if any step throws first. ReadWave reports the file's
 * format bits, channel count and rate, and keeps only the first channel. Failures become
 * std::runtime_error messages prefixed with the path.
 */
#include "tools/speech_generator/wave_file.h"

#include <sndfile.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace pinorama::speechgen {
namespace {

struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Removes a half-written file unless told it is complete.
class PartialFile {
 public:
  explicit PartialFile(std::filesystem::path path) : path_(std::move(path)) {}
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  // Removal errors are ignored, since a destructor may run while an exception is already in
  // flight.
  ~PartialFile() {
    if (!kept_) {
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
    }
  }
  const std::filesystem::path& path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

// With a null file, sf_strerror reports libsndfile's most recent open error instead of one tied to
// a handle.
[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what,
                       SNDFILE* file) {
  throw std::runtime_error(path.string() + ": " + what + ": " + sf_strerror(file));
}

}  // namespace

void WriteWave(const std::filesystem::path& path, std::span<const std::int16_t> samples,
               int sample_rate) {
  std::filesystem::path temporary_path = path;
  temporary_path += ".part";
  // For "a.wav" this is "a.wav.part".
  PartialFile temporary(temporary_path);
  {
    SF_INFO info{};
    info.samplerate = sample_rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SndfileHandle file(sf_open(temporary.path().c_str(), SFM_WRITE, &info));
    if (!file) Fail(temporary.path(), "cannot create", nullptr);
    const auto count = static_cast<sf_count_t>(samples.size());
    if (sf_write_short(file.get(), samples.data(), count) != count) {
      Fail(temporary.path(), "cannot write", file.get());
    }
    // sf_close reports a failure to flush the header.
    if (sf_close(file.release()) != 0) {
      throw std::runtime_error(temporary.path().string() + ": cannot finish writing");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary.path(), path, error);
  if (error) {
    throw std::runtime_error(path.string() + ": cannot replace: " + error.message());
  }
  // Only reached once the rename succeeds, so every earlier throw leaves the destructor to delete
  // the partial file.
  temporary.Keep();
}

WaveContents ReadWave(const std::filesystem::path& path) {
  SF_INFO info{};
  SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) Fail(path, "cannot open", nullptr);

  WaveContents contents;
  contents.format = info.format;
  contents.channels = info.channels;
  contents.sample_rate = info.samplerate;
  const auto frames = static_cast<std::size_t>(info.frames);
  std::vector<std::int16_t> interleaved(frames * static_cast<std::size_t>(info.channels));
  if (sf_readf_short(file.get(), interleaved.data(), info.frames) != info.frames) {
    Fail(path, "cannot read", file.get());
  }
  contents.samples.resize(frames);
  // With 2 channels and 3 frames, the interleaved buffer holds 6 values and indices 0, 2 and 4 are
  // kept.
  for (std::size_t i = 0; i < frames; ++i) {
    contents.samples[i] = interleaved[i * static_cast<std::size_t>(info.channels)];
  }
  return contents;
}

}  // namespace pinorama::speechgen
