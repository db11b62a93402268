// The one reader of RIFF/WAVE headers, for wave images handed over in memory
// (tones) and for wave files on disk (the speech file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pinorama::platform::audio {

// Uncompressed PCM as RIFF/WAVE stores it: unsigned 8-bit, or signed 16-bit
// little-endian.
enum class SampleFormat : uint8_t { U8, S16 };

// Interleaved PCM samples.
struct PcmClip {
  SampleFormat format = SampleFormat::S16;
  int channels = 1;
  int rate = 0;
  std::vector<uint8_t> bytes;  // whole frames only

  size_t FrameBytes() const {
    return (format == SampleFormat::U8 ? 1u : 2u) * static_cast<size_t>(channels);
  }
  size_t Frames() const { return FrameBytes() == 0 ? 0 : bytes.size() / FrameBytes(); }
};

// What a wave header says: the sample layout and where the samples are.
struct WaveLayout {
  SampleFormat format = SampleFormat::S16;
  int channels = 1;
  int rate = 0;
  uint64_t dataOffset = 0;  // from the start of the image or file
  uint64_t dataBytes = 0;   // whole frames only

  size_t FrameBytes() const {
    return (format == SampleFormat::U8 ? 1u : 2u) * static_cast<size_t>(channels);
  }
  int64_t Frames() const { return static_cast<int64_t>(dataBytes / FrameBytes()); }
};

// How to take a header whose sizes reach past the bytes there are.
enum class WaveExtent {
  Exact,    // an image in memory: everything must lie inside it
  MayBeCut  // a file: a cut-short file keeps the samples it has
};

// Reads the header of a RIFF/WAVE of uncompressed 8-bit or 16-bit PCM, one or
// two channels.  `head` holds the first bytes (all of them for an image);
// `totalBytes` is the size of the whole.  The "fmt " chunk and every chunk
// header before the data must lie inside `head`; the data may lie beyond it.
// Reads nothing outside `head`, and nothing past the end the RIFF header
// declares.  nullopt when it is not such a wave or its chunks do not fit.
std::optional<WaveLayout> ParseWaveLayout(std::span<const uint8_t> head, uint64_t totalBytes,
                                          WaveExtent extent);

// A RIFF/WAVE image whose every byte is in `image`; the samples are copied.
std::optional<PcmClip> ParseWaveImage(std::span<const uint8_t> image);

// For an image whose only size is the one in its own header: the number of
// bytes the RIFF header says the image spans (chunk size + 8), or nullopt
// when the first 12 bytes are not a RIFF/WAVE header.  Reads 12 bytes.
std::optional<size_t> DeclaredWaveImageSize(const uint8_t* image);

// Writes the 44-byte header of a canonical RIFF/WAVE (PCM, a "fmt " chunk
// then the "data" chunk of dataBytes bytes) at the start of `image`.
inline constexpr size_t kWaveHeaderBytes = 44;
void WriteWaveHeader(uint8_t* image, SampleFormat format, int channels, uint32_t rate,
                     uint32_t dataBytes);
// The clip as a whole canonical RIFF/WAVE image.
std::vector<uint8_t> WaveImage(const PcmClip& clip);

// The samples of a 16-bit clip, interleaved as they are stored; and
// samples as a 16-bit clip's little-endian bytes.
std::vector<int16_t> S16Samples(const PcmClip& clip);
std::vector<uint8_t> S16Bytes(std::span<const int16_t> samples);

// The bytes of an image handed over by address only (sndPlaySound's
// memory flag): as far as its header declares, if that is a plausible size
// for a sound (at most kMaxWaveImageBytes).
inline constexpr size_t kMaxWaveImageBytes = size_t{16} << 20;
std::optional<std::span<const uint8_t>> WaveImageExtent(const uint8_t* image);

}  // namespace pinorama::platform::audio
