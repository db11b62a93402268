// A PCM wave file on disk, read a span at a time: the speech file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <variant>

#include "platform/audio/wave_format.h"

namespace pinorama::platform::audio {

// An opened wave file as the command language sees it: its layout, and
// spans of its samples.  Backends that read no samples (the headless one)
// stand in their own.
class WaveSource {
 public:
  virtual ~WaveSource() = default;
  virtual const WaveLayout& Layout() const = 0;
  // Frames [from, to) as the file stores them; nullopt when they cannot be
  // read.  The caller keeps 0 <= from < to <= Layout().Frames().
  virtual std::optional<PcmClip> Read(int64_t from, int64_t to) = 0;
};

enum class WaveFileError {
  Missing,   // no regular file by that name
  NotWave    // not a RIFF/WAVE of 8-bit or 16-bit PCM
};

class PcmWaveFile final : public WaveSource {
 public:
  // Only a regular file is opened: a pipe or a device by that name would
  // block or never end.
  static std::variant<std::unique_ptr<PcmWaveFile>, WaveFileError> Open(
      const std::filesystem::path& path);

  const WaveLayout& Layout() const override { return layout_; }
  std::optional<PcmClip> Read(int64_t from, int64_t to) override;

  PcmWaveFile(std::ifstream in, WaveLayout layout) : in_(std::move(in)), layout_(layout) {}

 private:
  std::ifstream in_;
  WaveLayout layout_;
};

}  // namespace pinorama::platform::audio
