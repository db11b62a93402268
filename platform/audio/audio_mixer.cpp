/*
 * Reads clips out at the device's rate and channels and adds them into one float buffer. Each
 * ClipSource keeps a 32.32 fixed-point read position that AddTo advances by step_ per output
 * frame. OutputSample interpolates linearly between the frame under that position and the next. A
 * source switched by StretchWith instead pulls stretched 16-bit samples into a sliding window
 * through FillWindow, and its frame count grows as they are made. Mixer holds the speech, tone and
 * beep sources; Mix zeroes the buffer, adds each unfinished source at its gain, clamps the sum and
 * reports which sources have just ended.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>

#include "platform/audio/volume.h"

namespace pinorama::platform::audio {
namespace {

// With 32 fraction bits, kOne is exactly one input frame and the low half of a position is the
// fraction between two frames.
constexpr int kFractionBits = 32;
// Stretched samples are made in pieces of this many, and the ones already
// played are dropped once this many have gathered.
constexpr size_t kStretchedPiece = 512;
// FillWindow trims only once the read frame is more than this many frames past the window's start,
// so the erase happens in large steps rather than on every output frame.
constexpr uint64_t kWindowSlack = 4096;
constexpr uint64_t kOne = uint64_t{1} << kFractionBits;

// Little-endian signed 16-bit: the cast back to int16_t turns bytes 0xFF 0xFF into -1 rather than
// 65535.
int16_t ReadS16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

}  // namespace

// Rejects clips that would divide by zero when computing the step, or leave no frame to read.
std::unique_ptr<ClipSource> ClipSource::Create(PcmClip clip, bool loop, OutputFormat output) {
  if (clip.Frames() == 0 || clip.rate <= 0 || clip.channels <= 0 || output.channels <= 0 ||
      output.rate <= 0) {
    return nullptr;
  }
  return std::make_unique<ClipSource>(std::move(clip), loop, output);
}

// step_ is the input-to-output rate ratio in 32.32; a 22050 Hz clip on a 44100 Hz device gives
// kOne / 2, so each input frame spans two output frames.
ClipSource::ClipSource(PcmClip clip, bool loop, OutputFormat output)
    : clip_(std::move(clip)),
      loop_(loop),
      output_(output),
      frames_(clip_.Frames()),
      step_((static_cast<uint64_t>(clip_.rate) << kFractionBits) /
            static_cast<uint64_t>(output.rate)) {}

void ClipSource::StretchWith(pinorama::audio::SpeechStretcher& stretcher) {
  // Any other clip, a loop, or a source that has already been read from keeps playing unstretched,
  // with no error.
  if (clip_.format != SampleFormat::S16 || clip_.channels != 1 || loop_ || position_ != 0) return;
  stretched_.emplace(stretcher, S16Samples(clip_));
  window_.clear();
  // FillWindow keeps the window below this, so the callback never grows it.
  window_.reserve(kWindowSlack + 2 * kStretchedPiece);
  windowStart_ = 0;
  // From here frames_ counts only the stretched samples made so far, starting at 0; FillWindow
  // raises it, so AddTo's end moves as samples are produced.
  frames_ = 0;
}

void ClipSource::FillWindow(uint64_t frame) {
  // Trims only when the read frame lies well past the window start and below what has been made,
  // so the erase never runs past the window's end.
  if (frame > windowStart_ + kWindowSlack && frame < frames_) {
    window_.erase(window_.begin(), window_.begin() + static_cast<ptrdiff_t>(frame - windowStart_));
    windowStart_ = frame;
  }
  int16_t piece[kStretchedPiece];
  // Interpolation reads frame and frame + 1, hence the loop runs until frames_ exceeds frame + 1
  // or the stretcher has nothing more.
  while (frames_ <= frame + 1 && !stretched_->Ended()) {
    const size_t got = stretched_->Read(piece);
    window_.insert(window_.end(), piece, piece + got);
    frames_ += got;
  }
}

float ClipSource::Sample(uint64_t frame, int channel) const {
  // Indexes relative to windowStart_; FillWindow has just been called for this position, so the
  // frame is inside the window.
  if (stretched_) return static_cast<float>(window_[static_cast<size_t>(frame - windowStart_)]) / 32768.0f;
  const uint8_t* p = clip_.bytes.data() + frame * clip_.FrameBytes();
  if (clip_.format == SampleFormat::U8) {
    // Unsigned 8-bit samples are centred on 128.
    return (static_cast<float>(p[channel]) - 128.0f) / 128.0f;
  }
  return static_cast<float>(ReadS16(p + 2 * channel)) / 32768.0f;
}

// The output channel's sample at the current position.
float ClipSource::OutputSample(int channel) const {
  const uint64_t frame = position_ >> kFractionBits;
  const float fraction =
      static_cast<float>(position_ & (kOne - 1)) / static_cast<float>(kOne);
  // The frame after the last is the first again for a loop, and the last
  // itself otherwise.
  const uint64_t next = frame + 1 < frames_ ? frame + 1 : (loop_ ? 0 : frame);
  auto at = [&](uint64_t f) {
    if (clip_.channels == 1) return Sample(f, 0);
    if (output_.channels == 1) return (Sample(f, 0) + Sample(f, 1)) / 2.0f;
    // Output channels beyond the clip's own are fed the clip's last channel.
    return Sample(f, std::min(channel, clip_.channels - 1));
  };
  const float a = at(frame);
  // Exactly on a frame, the next one is never read, so a source that does not loop needs no
  // successor for its last frame.
  if (fraction == 0.0f) return a;
  return a + (at(next) - a) * fraction;
}

size_t ClipSource::AddTo(float* out, size_t frames, float gain) {
  const auto channels = static_cast<size_t>(output_.channels);
  // end is the position one past the last frame; for a stretched source it is recomputed after
  // each fill because frames_ grows.
  uint64_t end = frames_ << kFractionBits;
  size_t done = 0;
  for (; done < frames; ++done) {
    if (stretched_) {
      FillWindow(position_ >> kFractionBits);
      end = frames_ << kFractionBits;
    }
    if (position_ >= end) {
      if (!loop_) break;
      // Wraps by modulo, keeping the fractional overshoot: with end at 100 frames and position at
      // 100.5 frames, play resumes at 0.5.
      position_ %= end;
    }
    for (size_t c = 0; c < channels; ++c) {
      out[done * channels + c] += gain * OutputSample(static_cast<int>(c));
    }
    position_ += step_;
  }
  // Fewer than frames only for a source that does not loop and reached its end; the rest of out is
  // left as the caller had it.
  return done;
}

bool ClipSource::Ended() const {
  // A stretched source whose stretcher still has output is not over, even when the position has
  // caught up with the frames made so far.
  if (stretched_ && !stretched_->Ended()) return false;
  return !loop_ && position_ >= (frames_ << kFractionBits);
}

void Mixer::ApplySettings(int speechTempoPercent, int speechVolumePercent, int toneVolumePercent) {
  speechTempo_ = speechTempoPercent;
  speechGain_ = VolumeGain(speechVolumePercent);
  toneGain_ = VolumeGain(toneVolumePercent);
}

std::unique_ptr<ClipSource> Mixer::ReplaceSpeech(std::unique_ptr<ClipSource> next) {
  // A new span drops a pending tail, so the next Mix does not report the replaced span as heard.
  speechTail_ = false;
  // At the normal tempo no stretcher is made or touched and the span plays as stored.
  if (next && speechTempo_ != pinorama::audio::SpeechStretcher::kNormalTempoPercent) {
    // One stretcher serves every span; it is made again only when the
    // tempo or the span's rate changes.
    const int rate = next->ClipRate();
    if (!stretcher_ || stretcher_->tempo_percent() != speechTempo_ || stretcherRate_ != rate) {
      stretcher_ = std::make_unique<pinorama::audio::SpeechStretcher>(rate, speechTempo_);
      stretcherRate_ = rate;
    }
    next->StretchWith(*stretcher_);
  }
  speech_.swap(next);
  // The old source goes back to the caller, who destroys it outside the device lock.
  return next;
}

std::unique_ptr<ClipSource> Mixer::ReplaceTone(std::unique_ptr<ClipSource> next) {
  tone_.swap(next);
  return next;
}

std::unique_ptr<ClipSource> Mixer::ReplaceAlert(std::unique_ptr<ClipSource> next) {
  alert_.swap(next);
  return next;
}

Mixer::Events Mixer::Mix(float* out, size_t frames) {
  const size_t samples = frames * static_cast<size_t>(output_.channels);
  std::fill(out, out + samples, 0.0f);

  Events events;
  // speechHeard is raised one Mix after the speech's last frame went out, giving the device that
  // period to play it.
  if (speechTail_) {
    speechTail_ = false;
    events.speechHeard = true;
  }
  if (speech_ && !speech_->Ended()) {
    speech_->AddTo(out, frames, speechGain_);
    speechTail_ = speech_->Ended();
  }
  if (tone_ && !tone_->Ended()) {
    tone_->AddTo(out, frames, toneGain_);
    events.toneEnded = tone_->Ended();
  }
  if (alert_ && !alert_->Ended()) {
    // The beep is scaled by the tones' gain, not a gain of its own.
    alert_->AddTo(out, frames, toneGain_);
    events.alertEnded = alert_->Ended();
  }
  // Clamping after summing makes overlapping sources saturate at full scale instead of leaving the
  // -1..1 float range.
  for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  return events;
}

}  // namespace pinorama::platform::audio
