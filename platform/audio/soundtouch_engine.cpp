// The SoundTouch library as a time-stretch engine (see time_stretch_engine.h).
#include <SoundTouch.h>

#include "platform/audio/time_stretch_engine.h"

namespace pinorama::audio {
namespace {

// Window lengths tuned for speech (shorter than SoundTouch's music
// defaults): fewer doubled syllables at high tempo.
constexpr int kSequenceMs = 40;
constexpr int kSeekWindowMs = 15;
constexpr int kOverlapMs = 8;

class SoundTouchEngine final : public TimeStretchEngine {
 public:
  SoundTouchEngine(int sample_rate, int tempo_percent) {
    touch_.setSampleRate(static_cast<unsigned>(sample_rate));
    touch_.setChannels(1);
    touch_.setTempo(tempo_percent / 100.0);
    touch_.setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
    touch_.setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
    touch_.setSetting(SETTING_OVERLAP_MS, kOverlapMs);
    // A new SoundTouch opens with a cross-fade from silence, one emptied by
    // clear() does not; clearing now makes every span start alike.
    touch_.clear();
  }

  void Put(std::span<const float> samples) override {
    touch_.putSamples(samples.data(), static_cast<unsigned>(samples.size()));
  }
  size_t Receive(std::span<float> output) override {
    return touch_.receiveSamples(output.data(), static_cast<unsigned>(output.size()));
  }
  size_t Ready() const override { return touch_.numSamples(); }
  // SoundTouch pads the input with silence until the tail is out.
  void Flush() override { touch_.flush(); }
  void Clear() override { touch_.clear(); }

 private:
  soundtouch::SoundTouch touch_;
};

}  // namespace

std::unique_ptr<TimeStretchEngine> MakeSoundTouchEngine(int sample_rate, int tempo_percent) {
  return std::make_unique<SoundTouchEngine>(sample_rate, tempo_percent);
}

}  // namespace pinorama::audio
