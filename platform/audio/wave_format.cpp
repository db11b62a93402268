/*
 * Reads and writes little-endian RIFF/WAVE headers for PCM. ParseWaveLayout walks the chunks after
 * the 12-byte RIFF header until it has both "fmt " and "data". It bounds every read by head and
 * every chunk by the declared RIFF end, which MayBeCut lowers to totalBytes, then checks the
 * format fields. ParseWaveImage copies the data it locates. DeclaredWaveImageSize and
 * WaveImageExtent size an image known only by its address. WriteWaveHeader and WaveImage produce
 * the canonical 44-byte layout.
 */
#include "platform/audio/wave_format.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace pinorama::platform::audio {
namespace {

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Compares exactly four bytes, so p must have four readable.
bool IdIs(const uint8_t* p, std::string_view id) { return std::memcmp(p, id.data(), 4) == 0; }

constexpr uint64_t kRiffHeaderBytes = 12;
constexpr uint64_t kChunkHeaderBytes = 8;
constexpr uint64_t kPcmFormatBytes = 16;
constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kMaxRate = 384000;
// The smallest image with a header: RIFF, fmt and data chunk headers.
constexpr size_t kSmallestImageBytes = kWaveHeaderBytes;

void PutLe32(uint8_t* image, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutLe16(uint8_t* image, size_t at, uint16_t value) {
  image[at] = static_cast<uint8_t>(value);
  image[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutId(uint8_t* image, size_t at, std::string_view id) { std::memcpy(image + at, id.data(), 4); }

}  // namespace

void WriteWaveHeader(uint8_t* image, SampleFormat format, int channels, uint32_t rate,
                     uint32_t dataBytes) {
  // Only U8 gets one byte per sample; any other format is written as 16-bit.
  const auto bytesPerSample = static_cast<uint16_t>(format == SampleFormat::U8 ? 1 : 2);
  const auto blockAlign = static_cast<uint16_t>(bytesPerSample * channels);
  PutId(image, 0, "RIFF");
  // The RIFF size counts everything after its own 8-byte header: 44 - 8 = 36, plus the data, so
  // 1036 for 1000 data bytes.
  PutLe32(image, 4, dataBytes + static_cast<uint32_t>(kWaveHeaderBytes - kChunkHeaderBytes));
  PutId(image, 8, "WAVE");
  PutId(image, 12, "fmt ");
  PutLe32(image, 16, kPcmFormatBytes);
  PutLe16(image, 20, kFormatPcm);
  PutLe16(image, 22, static_cast<uint16_t>(channels));
  PutLe32(image, 24, rate);
  // Byte rate: 22050 Hz mono 16-bit gives 22050 * 2 = 44100.
  PutLe32(image, 28, rate * blockAlign);
  PutLe16(image, 32, blockAlign);
  PutLe16(image, 34, static_cast<uint16_t>(8 * bytesPerSample));
  PutId(image, 36, "data");
  PutLe32(image, 40, dataBytes);
}

std::vector<uint8_t> WaveImage(const PcmClip& clip) {
  // Only whole frames are written; a trailing partial frame in clip.bytes is left out.
  const size_t dataBytes = clip.Frames() * clip.FrameBytes();
  std::vector<uint8_t> image(kWaveHeaderBytes + dataBytes);
  WriteWaveHeader(image.data(), clip.format, clip.channels, static_cast<uint32_t>(clip.rate),
                  static_cast<uint32_t>(dataBytes));
  std::copy_n(clip.bytes.begin(), dataBytes, image.begin() + kWaveHeaderBytes);
  return image;
}

std::vector<int16_t> S16Samples(const PcmClip& clip) {
  // An odd final byte is ignored; channels stay interleaved as stored.
  std::vector<int16_t> samples(clip.bytes.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(ReadU16(clip.bytes.data() + 2 * i));
  }
  return samples;
}

std::vector<uint8_t> S16Bytes(std::span<const int16_t> samples) {
  std::vector<uint8_t> bytes(2 * samples.size());
  for (size_t i = 0; i < samples.size(); ++i) PutLe16(bytes.data(), 2 * i, static_cast<uint16_t>(samples[i]));
  return bytes;
}

std::optional<size_t> DeclaredWaveImageSize(const uint8_t* image) {
  if (image == nullptr || !IdIs(image, "RIFF") || !IdIs(image + 8, "WAVE")) return std::nullopt;
  // The RIFF size excludes the 8-byte chunk header, so it is added back: a declared 36 means a
  // 44-byte image.
  return static_cast<size_t>(ReadU32(image + 4)) + kChunkHeaderBytes;
}

std::optional<std::span<const uint8_t>> WaveImageExtent(const uint8_t* image) {
  const std::optional<size_t> size = DeclaredWaveImageSize(image);
  // Sizes below a bare 44-byte header or above 16 MiB are refused before a span is built over a
  // bare pointer.
  if (!size || *size < kSmallestImageBytes || *size > kMaxWaveImageBytes) return std::nullopt;
  return std::span<const uint8_t>(image, *size);
}

std::optional<WaveLayout> ParseWaveLayout(std::span<const uint8_t> head, uint64_t totalBytes,
                                          WaveExtent extent) {
  const bool mayBeCut = extent == WaveExtent::MayBeCut;
  // Fewer than 12 bytes cannot hold the RIFF header, and a head longer than the whole is
  // contradictory.
  if (head.size() < kRiffHeaderBytes || head.size() > totalBytes) return std::nullopt;
  const std::optional<size_t> declared = DeclaredWaveImageSize(head.data());
  // A RIFF size under 4 would put the end inside the header itself.
  if (!declared || *declared < kRiffHeaderBytes) return std::nullopt;
  uint64_t end = *declared;
  // Only MayBeCut accepts a file shorter than its header claims, taking its actual size as the
  // end.
  if (end > totalBytes) {
    if (!mayBeCut) return std::nullopt;
    end = totalBytes;
  }

  const uint8_t* format = nullptr;
  bool haveData = false;
  uint64_t dataOffset = 0;
  uint64_t dataBytes = 0;
  uint64_t pos = kRiffHeaderBytes;
  // Stops once both chunks are found or fewer than 8 bytes remain; chunks after both are never
  // read.
  while (end - pos >= kChunkHeaderBytes && (format == nullptr || !haveData)) {
    // Chunk headers must lie inside head even when the file goes further, because only head is
    // readable.
    if (pos + kChunkHeaderBytes > head.size()) return std::nullopt;
    const uint8_t* chunk = head.data() + pos;
    const uint64_t body = pos + kChunkHeaderBytes;
    uint64_t size = ReadU32(chunk + 4);
    // An oversized chunk is trimmed only when it is data in a cut file: declared 100000 data bytes
    // with 5000 left keep 5000.
    if (size > end - body) {
      if (!mayBeCut || !IdIs(chunk, "data")) return std::nullopt;
      size = end - body;
    }
    if (IdIs(chunk, "fmt ")) {
      // Only the 16 PCM fields must be present in head; a longer fmt chunk is accepted.
      if (size < kPcmFormatBytes || body + kPcmFormatBytes > head.size()) return std::nullopt;
      format = head.data() + body;
    } else if (IdIs(chunk, "data")) {
      haveData = true;
      dataOffset = body;
      dataBytes = size;
    }
    // Chunks are padded to an even length.
    pos = body + size + (size & 1);
    // An odd-sized last chunk may put its pad byte past the end, which ends the walk.
    if (pos > end) break;
  }
  if (format == nullptr || !haveData) return std::nullopt;

  const uint16_t tag = ReadU16(format);
  const uint16_t channels = ReadU16(format + 2);
  const uint32_t rate = ReadU32(format + 4);
  const uint16_t blockAlign = ReadU16(format + 12);
  const uint16_t bits = ReadU16(format + 14);
  // blockAlign must match exactly: 16-bit stereo needs 2 * 16 / 8 = 4.
  if (tag != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
      rate == 0 || rate > kMaxRate || blockAlign != channels * bits / 8) {
    return std::nullopt;
  }

  WaveLayout layout;
  layout.format = bits == 8 ? SampleFormat::U8 : SampleFormat::S16;
  layout.channels = channels;
  layout.rate = static_cast<int>(rate);
  layout.dataOffset = dataOffset;
  // A trailing partial frame is dropped: 1001 data bytes with blockAlign 4 give 1000.
  layout.dataBytes = dataBytes - dataBytes % blockAlign;
  return layout;
}

std::optional<PcmClip> ParseWaveImage(std::span<const uint8_t> image) {
  // Exact makes every chunk lie inside image, so the copy below stays within it.
  const std::optional<WaveLayout> layout = ParseWaveLayout(image, image.size(), WaveExtent::Exact);
  if (!layout) return std::nullopt;
  PcmClip clip;
  clip.format = layout->format;
  clip.channels = layout->channels;
  clip.rate = layout->rate;
  const uint8_t* data = image.data() + layout->dataOffset;
  clip.bytes.assign(data, data + layout->dataBytes);
  return clip;
}

}  // namespace pinorama::platform::audio
