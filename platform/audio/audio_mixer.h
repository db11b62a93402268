// What an audio device's callback plays, without a device: the speech span,
// the tone and the system's beep, each converted to the device's rate and
// channels as 32-bit float samples, added and clamped.  A backend feeds its
// device from Mix (SDL's callback, or waveOut's buffers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/speech_rate.h"
#include "platform/audio/speech_stretcher.h"
#include "platform/audio/stretched_span.h"
#include "platform/audio/wave_format.h"

namespace pinorama::platform::audio {

// The device side: interleaved 32-bit float samples.
struct OutputFormat {
  int rate = kSpeechFileSampleRate;
  int channels = 1;
};

// One clip, read out at the output's rate (linear interpolation) and
// channels (mono to every channel, stereo to mono by averaging).
class ClipSource {
 public:
  // nullptr when the clip holds no frames or a rate is not positive.
  static std::unique_ptr<ClipSource> Create(PcmClip clip, bool loop, OutputFormat output);

  ClipSource(PcmClip clip, bool loop, OutputFormat output);
  ClipSource(const ClipSource&) = delete;
  ClipSource& operator=(const ClipSource&) = delete;

  // From here on the clip's samples go through the stretcher, a piece at
  // a time as AddTo needs them, before they are converted (a 16-bit mono
  // clip that does not loop only; others play as they are).  Resets the
  // stretcher, so call it where the mixer runs.
  void StretchWith(pinorama::audio::SpeechStretcher& stretcher);
  int ClipRate() const { return clip_.rate; }

  // Adds the next `frames` output frames of this source, times gain, into
  // out.  Returns how many it had; fewer than asked only once the clip has
  // ended.
  size_t AddTo(float* out, size_t frames, float gain = 1.0f);
  // Every frame has been handed out (never for a looping clip).
  bool Ended() const;

 private:
  float Sample(uint64_t frame, int channel) const;
  float OutputSample(int channel) const;
  // Stretches on until frames `frame` and the one after are in the window,
  // or the span has ended; drops what lies well behind `frame`.
  void FillWindow(uint64_t frame);

  PcmClip clip_;
  bool loop_;
  OutputFormat output_;
  uint64_t frames_;
  // Read position in input frames, 32.32 fixed point, and the step per
  // output frame.
  uint64_t position_ = 0;
  uint64_t step_;
  // When stretched: the input frames are the stretched samples, made as
  // they are needed; frames_ counts those made so far, window_ holds them
  // from frame windowStart_ on.
  std::optional<pinorama::audio::StretchedSpan> stretched_;
  std::vector<int16_t> window_;
  uint64_t windowStart_ = 0;
};

class Mixer {
 public:
  explicit Mixer(OutputFormat output) : output_(output) {}

  // The player's speech tempo (50..300 %, pitch kept) and volumes (0..100 %,
  // 0 silent); the tempo applies from the next span, the volumes from the
  // next Mix.  The caller keeps the callback out while these run.
  void ApplySettings(int speechTempoPercent, int speechVolumePercent, int toneVolumePercent);

  // The caller keeps the callback out while these run (the device lock) and
  // destroys the returned previous source afterwards.
  std::unique_ptr<ClipSource> ReplaceSpeech(std::unique_ptr<ClipSource> next);
  std::unique_ptr<ClipSource> ReplaceTone(std::unique_ptr<ClipSource> next);
  // The system's beep, heard over the speech and the tone (at the tones'
  // volume) and ended by neither.
  std::unique_ptr<ClipSource> ReplaceAlert(std::unique_ptr<ClipSource> next);

  struct Events {
    // The speech's last frame went out in the previous Mix, so the device
    // has had a whole period to play it.
    bool speechHeard = false;
    // A tone that does not loop handed out its last frame.
    bool toneEnded = false;
    // The beep handed out its last frame.
    bool alertEnded = false;
  };
  // Writes `frames` output frames into out.
  Events Mix(float* out, size_t frames);

  const OutputFormat& Output() const { return output_; }

 private:
  OutputFormat output_;
  std::unique_ptr<ClipSource> speech_;
  std::unique_ptr<ClipSource> tone_;
  std::unique_ptr<ClipSource> alert_;
  bool speechTail_ = false;
  int speechTempo_ = pinorama::audio::SpeechStretcher::kNormalTempoPercent;
  // Only away from the normal tempo: at 100 % the span goes out untouched.
  std::unique_ptr<pinorama::audio::SpeechStretcher> stretcher_;
  int stretcherRate_ = 0;
  float speechGain_ = 1.0f;
  float toneGain_ = 1.0f;
};

}  // namespace pinorama::platform::audio
