// Plays speech faster or slower with its pitch kept: a streaming time
// stretcher for 16-bit mono samples, one phrase (span) at a time.
//
// Use: feed() the span's samples, pull() what is ready, and flush() once the
// span's last sample has been fed so that its tail comes out too; pull()
// until it returns 0. reset() drops everything (a phrase cut short). A span
// fed after flush() follows the previous one's tail, stretched afresh.
//
// At 100 % the samples pass through unchanged, with no delay. Otherwise the
// stretcher holds back some input before its first output: with SoundTouch
// about 1800 input samples at 150 %, 2050 at 200 % and 2800 at 300 %; with
// the WSOLA engine 1630, 1980 and 2690 (22050 Hz). A caller that has the
// whole span in memory feeds on until pull() gives samples; that takes well
// under a millisecond (bench/speech_stretch_bench), so the first stretched
// sample is ready in the audio period of the play request.
// A span of n samples comes out as n * 100 / tempo samples (rounded), its
// first and last 3 ms faded in and out so that a span cut mid-waveform does
// not click.
//
// The engine that changes the tempo is chosen when the program is built
// (SoundTouch where the build finds it, else our WSOLA engine; see
// platform/audio/CMakeLists.txt); tests may ask for either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace pinorama::audio {

class TimeStretchEngine;

enum class StretchEngine { SoundTouch, Wsola };

// The engines this build has, the one it uses first.
std::span<const StretchEngine> AvailableStretchEngines();
const char* StretchEngineName(StretchEngine engine);

class SpeechStretcher {
 public:
  static constexpr int kMinTempoPercent = 50;
  static constexpr int kMaxTempoPercent = 300;
  static constexpr int kNormalTempoPercent = 100;

  // A tempo outside 50..300 % is taken as the nearest bound; a sample rate
  // outside 8000..192000 Hz likewise (it only sets the window lengths).
  // An engine this build does not have is taken as the build's own.
  SpeechStretcher(int sample_rate, int tempo_percent);
  SpeechStretcher(int sample_rate, int tempo_percent, StretchEngine engine);
  ~SpeechStretcher();
  SpeechStretcher(SpeechStretcher&&) noexcept;
  SpeechStretcher& operator=(SpeechStretcher&&) noexcept;
  SpeechStretcher(const SpeechStretcher&) = delete;
  SpeechStretcher& operator=(const SpeechStretcher&) = delete;

  int tempo_percent() const { return tempo_percent_; }
  // True at 100 %: output is the input, sample for sample.
  bool passthrough() const { return engine_ == nullptr; }

  void feed(std::span<const int16_t> samples);
  // Writes up to output.size() samples; returns how many.
  size_t pull(std::span<int16_t> output);
  // Ends the current span: everything fed so far becomes pullable.
  void flush();
  // Drops all input and output, ready for the next span.
  void reset();

 private:
  struct Engine;

  size_t PullFromEngine(std::span<int16_t> output);
  void FadeIn(std::span<float> output, uint64_t span_position) const;

  int sample_rate_;
  int tempo_percent_;
  size_t fade_length_;  // samples faded in and out at the ends of a span
  std::unique_ptr<Engine> engine_;  // null when passing through
  // Samples ready to pull ahead of the engine's: the input when passing
  // through, else the faded tails of flushed spans.
  std::vector<int16_t> ready_;
  size_t ready_start_ = 0;
  uint64_t span_in_ = 0;   // samples fed into the current span
  uint64_t span_out_ = 0;  // samples pulled from the current span
};

}  // namespace pinorama::audio
