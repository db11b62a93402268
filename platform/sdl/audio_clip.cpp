/*
 * Turns wave data into PcmClip blocks in two ways. ParseWaveImage walks an in-memory RIFF image by
 * hand: it checks the header, finds the "fmt " and "data" chunks, and validates the format fields.
 * It then copies whole frames. ProbeWaveFile and ReadWaveSpan instead open a file through
 * libsndfile, and each call opens it afresh. SndFilePtr closes the file on every return path.
 */
#include "platform/sdl/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace pinorama::platform {
namespace {

// Little-endian, as RIFF stores all its integers.
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool IdIs(const uint8_t* p, std::string_view id) { return std::memcmp(p, id.data(), 4) == 0; }

constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kPcmFormatBytes = 16;
constexpr uint16_t kFormatPcm = 1;
constexpr uint32_t kMaxRate = 384000;

struct SndFileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

SndFilePtr OpenForReading(const std::filesystem::path& path, SF_INFO& info) {
  info = SF_INFO{};
  // On POSIX, path::c_str() is a char string, which sf_open takes.
  return SndFilePtr(sf_open(path.c_str(), SFM_READ, &info));
}

}  // namespace

std::optional<size_t> DeclaredWaveImageSize(const uint8_t* image) {
  if (image == nullptr || !IdIs(image, "RIFF") || !IdIs(image + 8, "WAVE")) return std::nullopt;
  // The size field counts everything after the first 8 bytes, so a field of 36 gives a 44-byte
  // image.
  return static_cast<size_t>(ReadU32(image + 4)) + kChunkHeaderBytes;
}

std::optional<PcmClip> ParseWaveImage(std::span<const uint8_t> image) {
  if (image.size() < kRiffHeaderBytes) return std::nullopt;
  const std::optional<size_t> declared = DeclaredWaveImageSize(image.data());
  // A RIFF size under 4 would put the end inside the header itself.
  if (!declared || *declared > image.size() || *declared < kRiffHeaderBytes) return std::nullopt;
  const uint8_t* const base = image.data();
  const size_t end = *declared;

  const uint8_t* format = nullptr;
  const uint8_t* data = nullptr;
  size_t dataBytes = 0;
  size_t pos = kRiffHeaderBytes;
  // Stops once both chunks are found. Because pos never exceeds end here, end - pos cannot wrap.
  while (end - pos >= kChunkHeaderBytes && (format == nullptr || data == nullptr)) {
    const uint8_t* chunk = base + pos;
    const size_t body = pos + kChunkHeaderBytes;
    const size_t size = ReadU32(chunk + 4);
    // Written as a subtraction from end so that a huge size cannot overflow body + size.
    if (size > end - body) return std::nullopt;
    if (IdIs(chunk, "fmt ")) {
      if (size < kPcmFormatBytes) return std::nullopt;
      format = base + body;
    } else if (IdIs(chunk, "data")) {
      data = base + body;
      dataBytes = size;
    }
    // Chunks are padded to an even length.
    pos = body + size + (size & 1);
    // The padding byte of an odd last chunk may reach one past end; the walk stops there.
    if (pos > end) break;
  }
  if (format == nullptr || data == nullptr) return std::nullopt;

  const uint16_t tag = ReadU16(format);
  const uint16_t channels = ReadU16(format + 2);
  const uint32_t rate = ReadU32(format + 4);
  const uint16_t blockAlign = ReadU16(format + 12);
  const uint16_t bits = ReadU16(format + 14);
  // blockAlign must equal bytes per frame: stereo 16-bit gives 2 * 16 / 8 = 4.
  if (tag != kFormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
      rate == 0 || rate > kMaxRate || blockAlign != channels * bits / 8) {
    return std::nullopt;
  }

  PcmClip clip;
  clip.format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
  clip.channels = channels;
  clip.rate = static_cast<int>(rate);
  // A trailing partial frame is dropped: 10 data bytes at blockAlign 4 keep 8.
  const size_t usable = dataBytes - dataBytes % blockAlign;
  clip.bytes.assign(data, data + usable);
  return clip;
}

std::optional<WaveFileInfo> ProbeWaveFile(const std::filesystem::path& path) {
  SF_INFO info;
  SndFilePtr file = OpenForReading(path, info);
  // Only mono files pass, matching ReadWaveSpan's own check.
  if (!file || info.channels != 1 || info.samplerate <= 0 || info.frames < 0) return std::nullopt;
  return WaveFileInfo{info.frames, info.samplerate};
}

std::variant<PcmClip, SpanError> ReadWaveSpan(const std::filesystem::path& path, int64_t from,
                                              int64_t to) {
  SF_INFO info;
  SndFilePtr file = OpenForReading(path, info);
  if (!file || info.channels != 1 || info.samplerate <= 0) return SpanError::Unreadable;
  // With 1000 frames, [0, 1000) is accepted, while to = 1001 or from = to gives OutOfRange.
  if (from < 0 || from >= to || to > info.frames) return SpanError::OutOfRange;
  if (sf_seek(file.get(), from, SEEK_SET) != from) return SpanError::Unreadable;

  const sf_count_t frames = to - from;
  // Mono, so one sample per frame.
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  if (sf_readf_short(file.get(), samples.data(), frames) != frames) return SpanError::Unreadable;

  PcmClip clip;
  // sf_readf_short yields native-endian shorts, hence the system-order format.
  clip.format = AUDIO_S16SYS;
  clip.channels = 1;
  clip.rate = info.samplerate;
  clip.bytes.resize(samples.size() * sizeof(int16_t));
  std::memcpy(clip.bytes.data(), samples.data(), clip.bytes.size());
  return clip;
}

}  // namespace pinorama::platform
