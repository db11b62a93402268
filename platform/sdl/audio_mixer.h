// What the audio callback does, without a device: two sources (the speech
// span and the tone), each converted to the device's float format by an
// SDL_AudioStream, added and clamped.
#pragma once

#include <SDL_audio.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/wave_format.h"

namespace pinorama::platform {

using audio::PcmClip;

// The device side: interleaved 32-bit float samples.
struct OutputFormat {
  int rate = 22050;
  int channels = 1;
};

class ClipSource {
 public:
  // nullptr when SDL cannot convert the clip to the output format or the
  // clip holds no frames.
  static std::unique_ptr<ClipSource> Create(PcmClip clip, bool loop, OutputFormat output);

 private:
  struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
  };
  using StreamPtr = std::unique_ptr<SDL_AudioStream, StreamDeleter>;
  struct Key {
    explicit Key() = default;
  };

 public:
  ClipSource(Key, PcmClip clip, bool loop, OutputFormat output, StreamPtr stream);
  ~ClipSource();
  ClipSource(const ClipSource&) = delete;
  ClipSource& operator=(const ClipSource&) = delete;

  // Adds the next `frames` output frames of this source into out.  Returns
  // how many it had; fewer than asked only once the clip has ended.
  size_t AddTo(float* out, size_t frames);
  // Every frame has been handed out (never for a looping clip).
  bool Ended() const;

 private:
  void Feed(size_t wantedBytes);

  PcmClip clip_;
  bool loop_;
  OutputFormat output_;
  StreamPtr stream_;
  size_t position_ = 0;  // next byte of clip_ to put into the stream
  bool flushed_ = false;
  std::vector<float> scratch_;
};

class Mixer {
 public:
  explicit Mixer(OutputFormat output) : output_(output) {}

  // The caller keeps the callback out while these run (the device lock) and
  // destroys the returned previous source afterwards.
  std::unique_ptr<ClipSource> ReplaceSpeech(std::unique_ptr<ClipSource> next);
  std::unique_ptr<ClipSource> ReplaceTone(std::unique_ptr<ClipSource> next);

  struct Events {
    // The speech's last frame went out in the previous Mix, so the device
    // has had a whole period to play it.
    bool speechHeard = false;
    // A tone that does not loop handed out its last frame.
    bool toneEnded = false;
  };
  // Writes `frames` output frames into out.
  Events Mix(float* out, size_t frames);

  const OutputFormat& Output() const { return output_; }

 private:
  OutputFormat output_;
  std::unique_ptr<ClipSource> speech_;
  std::unique_ptr<ClipSource> tone_;
  bool speechTail_ = false;
};

}  // namespace pinorama::platform
