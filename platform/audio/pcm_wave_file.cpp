/*
 * Opens a wave file by reading only its first bytes to find the layout, then keeps the stream open
 * so that Read can seek to any span of frames later.
 */
#include "platform/audio/pcm_wave_file.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace pinorama::platform::audio {
namespace {

// The header and every chunk before the samples must lie in this many first
// bytes; wave writers put only a few small chunks there.
constexpr uint64_t kHeadBytes = 64 * 1024;

}  // namespace

std::variant<std::unique_ptr<PcmWaveFile>, WaveFileError> PcmWaveFile::Open(
    const std::filesystem::path& path) {
  std::error_code error;
  // Every failure to check, size or open the path reports Missing.
  if (!std::filesystem::is_regular_file(path, error)) return WaveFileError::Missing;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return WaveFileError::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return WaveFileError::Missing;

  // A file shorter than kHeadBytes is read whole; the full size goes along so the layout can be
  // checked against the file's real length.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(size, kHeadBytes)));
  if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()))) {
    return WaveFileError::NotWave;
  }
  const std::optional<WaveLayout> layout = ParseWaveLayout(head, size, WaveExtent::MayBeCut);
  if (!layout) return WaveFileError::NotWave;
  return std::make_unique<PcmWaveFile>(std::move(in), *layout);
}

std::optional<PcmClip> PcmWaveFile::Read(int64_t from, int64_t to) {
  if (from < 0 || from >= to || to > layout_.Frames()) return std::nullopt;
  const uint64_t frameBytes = layout_.FrameBytes();
  PcmClip clip;
  clip.format = layout_.format;
  clip.channels = layout_.channels;
  clip.rate = layout_.rate;
  clip.bytes.resize(static_cast<size_t>(static_cast<uint64_t>(to - from) * frameBytes));
  // Clears a failure or end-of-file state left by an earlier read, which would otherwise make the
  // seek and read fail.
  in_.clear();
  // Byte offset of frame from: for 16-bit stereo (4 bytes a frame) with data at 44, frame 1000
  // starts at 44 + 4000.
  in_.seekg(static_cast<std::streamoff>(layout_.dataOffset + static_cast<uint64_t>(from) * frameBytes));
  if (!in_.read(reinterpret_cast<char*>(clip.bytes.data()),
                static_cast<std::streamsize>(clip.bytes.size()))) {
    return std::nullopt;
  }
  return clip;
}

}  // namespace pinorama::platform::audio
