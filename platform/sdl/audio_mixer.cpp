/*
 * Mixes a speech source and a tone source into float output frames. Each ClipSource pushes its
 * clip through an SDL_AudioStream in bounded pieces as output is requested, looping or flushing at
 * the clip's end. Mixer::Mix zeroes the buffer, adds each live source and clamps the result. It
 * reports speech as heard one call after its last frame and reports a tone's end at once. Sources
 * are swapped in through ReplaceSpeech and ReplaceTone, and the caller gets back the old one.
 */
#include "platform/sdl/audio_mixer.h"

#include <algorithm>

namespace pinorama::platform {
namespace {

// Input is handed to the converter in pieces of at most this many frames,
// so that a long span is not converted all at once inside the callback.
constexpr size_t kFeedFrames = 1024;
// Output frames converted per step of AddTo.
constexpr size_t kScratchFrames = 1024;

}  // namespace

std::unique_ptr<ClipSource> ClipSource::Create(PcmClip clip, bool loop, OutputFormat output) {
  // An empty clip or a nonpositive output channel count or rate yields no source.
  if (clip.Frames() == 0 || output.channels <= 0 || output.rate <= 0) return nullptr;
  const SDL_AudioFormat format =
      clip.format == audio::SampleFormat::U8 ? AUDIO_U8 : AUDIO_S16LSB;
  StreamPtr stream(SDL_NewAudioStream(format, static_cast<Uint8>(clip.channels), clip.rate,
                                      AUDIO_F32SYS, static_cast<Uint8>(output.channels),
                                      output.rate));
  if (!stream) return nullptr;
  // Key can only be built inside the class, so the public constructor is reachable only through
  // Create.
  return std::make_unique<ClipSource>(Key(), std::move(clip), loop, output, std::move(stream));
}

ClipSource::ClipSource(Key, PcmClip clip, bool loop, OutputFormat output, StreamPtr stream)
    : clip_(std::move(clip)),
      loop_(loop),
      output_(output),
      stream_(std::move(stream)),
      scratch_(kScratchFrames * static_cast<size_t>(output.channels)) {}

ClipSource::~ClipSource() = default;

void ClipSource::Feed(size_t wantedBytes) {
  const size_t total = clip_.bytes.size();
  const size_t pieceBytes = kFeedFrames * clip_.FrameBytes();
  // Tops up the stream until it holds the wanted output bytes, or until the clip has been flushed
  // and no more input will come.
  while (!flushed_ && static_cast<size_t>(SDL_AudioStreamAvailable(stream_.get())) < wantedBytes) {
    // For 16-bit mono a piece is at most 1024 * 2 = 2048 bytes, and less near the clip's end.
    const size_t piece = std::min(pieceBytes, total - position_);
    if (SDL_AudioStreamPut(stream_.get(), clip_.bytes.data() + position_,
                           static_cast<int>(piece)) != 0) {
      // Out of memory in the converter: end the clip rather than spin.
      SDL_AudioStreamFlush(stream_.get());
      flushed_ = true;
      break;
    }
    position_ += piece;
    // At the end a looping clip rewinds to byte 0. Otherwise the flush releases the converter's
    // buffered tail, and no further input is put.
    if (position_ == total) {
      if (loop_) {
        position_ = 0;
      } else {
        SDL_AudioStreamFlush(stream_.get());
        flushed_ = true;
      }
    }
  }
}

size_t ClipSource::AddTo(float* out, size_t frames) {
  const size_t channels = static_cast<size_t>(output_.channels);
  const size_t frameBytes = channels * sizeof(float);
  size_t done = 0;
  while (done < frames) {
    const size_t step = std::min(frames - done, kScratchFrames);
    Feed(step * frameBytes);
    const int got = SDL_AudioStreamGet(stream_.get(), scratch_.data(),
                                       static_cast<int>(step * frameBytes));
    // Nothing converted is left, so the loop stops.
    if (got <= 0) break;
    const size_t gotFrames = static_cast<size_t>(got) / frameBytes;
    float* target = out + done * channels;
    for (size_t i = 0; i < gotFrames * channels; ++i) target[i] += scratch_[i];
    done += gotFrames;
    // A short read means the flushed stream ran dry, so later steps would get nothing.
    if (gotFrames < step) break;
  }
  return done;
}

bool ClipSource::Ended() const {
  // Flushed alone is not enough: converted frames may still wait in the stream.
  return flushed_ && SDL_AudioStreamAvailable(stream_.get()) == 0;
}

std::unique_ptr<ClipSource> Mixer::ReplaceSpeech(std::unique_ptr<ClipSource> next) {
  // A tail left over from the replaced speech must not be reported for the new one.
  speechTail_ = false;
  speech_.swap(next);
  return next;
}

std::unique_ptr<ClipSource> Mixer::ReplaceTone(std::unique_ptr<ClipSource> next) {
  tone_.swap(next);
  return next;
}

Mixer::Events Mixer::Mix(float* out, size_t frames) {
  const size_t samples = frames * static_cast<size_t>(output_.channels);
  std::fill(out, out + samples, 0.0f);

  Events events;
  // Set by the previous Mix, so a whole period has passed since the last speech frame was handed
  // out.
  if (speechTail_) {
    speechTail_ = false;
    events.speechHeard = true;
  }
  if (speech_ && !speech_->Ended()) {
    speech_->AddTo(out, frames);
    speechTail_ = speech_->Ended();
  }
  if (tone_ && !tone_->Ended()) {
    tone_->AddTo(out, frames);
    events.toneEnded = tone_->Ended();
  }
  // Speech plus tone can exceed the float range, so each sample is held to [-1, 1].
  for (size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  return events;
}

}  // namespace pinorama::platform
