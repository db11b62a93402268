// Feeds arbitrary bytes to the wave readers: as a wave image in memory, and
// as a speech file on disk read through the span reader.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>

#include "platform/audio/pcm_wave_file.h"
#include "platform/audio/wave_format.h"

namespace {

using namespace pinorama::platform::audio;

void CheckClip(const PcmClip& clip, size_t inputBytes) {
  if (clip.channels < 1 || clip.channels > 2) __builtin_trap();
  if (clip.rate <= 0) __builtin_trap();
  if (clip.FrameBytes() == 0 || clip.bytes.size() % clip.FrameBytes() != 0) __builtin_trap();
  if (inputBytes != 0 && clip.bytes.size() > inputBytes) __builtin_trap();
}

// One file per fuzzing process, rewritten for every input.
const std::filesystem::path& ScratchFile() {
  static const std::filesystem::path path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "pinorama-fuzz-XXXXXX");
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { std::filesystem::remove(ScratchFile()); });
    return std::filesystem::path(pattern);
  }();
  return path;
}

void ReadAsFile(const uint8_t* data, size_t size) {
  const std::filesystem::path& path = ScratchFile();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  auto opened = PcmWaveFile::Open(path);
  auto* file = std::get_if<std::unique_ptr<PcmWaveFile>>(&opened);
  if (file == nullptr) return;
  const WaveLayout& layout = (*file)->Layout();
  const int64_t frames = layout.Frames();
  if (frames < 0 || layout.rate <= 0) __builtin_trap();
  // Never more samples than the file holds.
  if (layout.dataOffset + layout.dataBytes > size) __builtin_trap();

  // Out of range whatever the file holds.
  if ((*file)->Read(0, 0) || (*file)->Read(0, frames + 1)) __builtin_trap();
  if (frames == 0) return;

  // The whole file when it is small, else its two ends.
  constexpr int64_t kMostFrames = 1 << 16;
  const std::pair<int64_t, int64_t> spans[] = {{0, std::min(frames, kMostFrames)},
                                               {frames - 1, frames}};
  for (const auto& [from, to] : spans) {
    const std::optional<PcmClip> clip = (*file)->Read(from, to);
    if (!clip) __builtin_trap();  // inside the file: always readable
    CheckClip(*clip, 0);
    if (clip->channels != layout.channels || clip->rate != layout.rate) __builtin_trap();
    if (clip->Frames() != static_cast<size_t>(to - from)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // libFuzzer hands over an exact-size copy, so a read past the end is caught.
  const std::optional<PcmClip> clip = ParseWaveImage(std::span<const uint8_t>(data, size));
  if (clip) CheckClip(*clip, size);
  if (size >= 12) {
    const std::optional<size_t> declared = DeclaredWaveImageSize(data);
    if (clip && (!declared || *declared > size)) __builtin_trap();
  }

  ReadAsFile(data, size);
  return 0;
}
