// The part of a SpeechStretcher that changes the tempo: float samples in,
// float samples out, in the engine's own pieces.  The stretcher around it
// does the rest (fades at the span's ends, the exact length, passthrough).
// Two engines: SoundTouch where the build finds the library, and our own
// WSOLA engine (wsola_engine.h), which builds everywhere.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace pinorama::audio {

class TimeStretchEngine {
 public:
  virtual ~TimeStretchEngine() = default;
  virtual void Put(std::span<const float> samples) = 0;
  // Writes up to output.size() samples of what is ready; returns how many.
  virtual size_t Receive(std::span<float> output) = 0;
  // Samples ready to Receive.
  virtual size_t Ready() const = 0;
  // Ends the input: pads it with silence until at least (input so far) *
  // 100 / tempo samples have been made since the engine was last cleared.
  virtual void Flush() = 0;
  // Back to the state of a new engine.
  virtual void Clear() = 0;
};

// Both take a sample rate of 8000..192000 Hz and a tempo of 50..300 %
// other than 100 (the caller clamps).
std::unique_ptr<TimeStretchEngine> MakeSoundTouchEngine(int sample_rate, int tempo_percent);
std::unique_ptr<TimeStretchEngine> MakeWsolaEngine(int sample_rate, int tempo_percent);

}  // namespace pinorama::audio
