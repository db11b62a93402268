// PCM sample blocks for the audio device: RIFF/WAVE images handed over in
// memory, and spans read from a wave file on disk.
#pragma once

#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace pinorama::platform {

// Interleaved PCM samples in an SDL sample format.
struct PcmClip {
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 1;
  int rate = 0;
  std::vector<uint8_t> bytes;  // whole frames only

  size_t FrameBytes() const {
    return static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(channels);
  }
  size_t Frames() const { return FrameBytes() == 0 ? 0 : bytes.size() / FrameBytes(); }
};

// A RIFF/WAVE image of uncompressed 8-bit or 16-bit PCM, one or two channels.
// Reads nothing outside `image`, and nothing past the end the RIFF header
// declares.  nullopt when the image is not such a wave or its chunks do not
// fit.  The samples are copied.
std::optional<PcmClip> ParseWaveImage(std::span<const uint8_t> image);

// For an image whose only size is the one in its own header: the number of
// bytes the RIFF header says the image spans (chunk size + 8), or nullopt
// when the first 12 bytes are not a RIFF/WAVE header.  Reads 12 bytes.
std::optional<size_t> DeclaredWaveImageSize(const uint8_t* image);

struct WaveFileInfo {
  int64_t frames = 0;
  int rate = 0;
};

// nullopt unless libsndfile can read the file as single-channel audio.
std::optional<WaveFileInfo> ProbeWaveFile(const std::filesystem::path& path);

enum class SpanError { Unreadable, OutOfRange };

// Frames [from, to) of a single-channel wave file, as 16-bit samples at the
// file's rate.  OutOfRange unless from < to <= the file's frame count.
std::variant<PcmClip, SpanError> ReadWaveSpan(const std::filesystem::path& path, int64_t from,
                                              int64_t to);

}  // namespace pinorama::platform
