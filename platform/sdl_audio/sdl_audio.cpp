/*
 * Plays speech spans, tones and the alert through one SDL audio device. Each is a slot of a Mixer
 * that the SDL callback thread reads from to fill the device buffer. EnsureDevice opens the device
 * at the first sound, paused. Queuing a sound unpauses it, and PauseIfIdle pauses it once the
 * speechPlaying, toneActive and alertActive flags are all clear. Slots are swapped under
 * DeviceLock. The callback clears the flags and wakes the pump when a sound ends or the device is
 * lost, and ReleaseDevice lets the next sound open a fresh device. With screenReaderVoice set,
 * phrases can go through the speech service instead.
 */
#include "platform/sdl_audio/sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/audio/audio_output.h"
#include "platform/audio/default_beep.h"
#include "platform/audio/speech_commands.h"
#include "platform/platform.h"
#include "platform/audio/audio_mixer.h"
#include "platform/event_pump.h"
#include "platform/speech_service.h"
#include "platform/speechd/speech_dispatcher.h"

namespace pinorama::platform {
namespace {

using audio::ClipSource;
using audio::Mixer;
using audio::OutputFormat;

// Device rate follows the speech file's rate; 512 frames per callback period.
constexpr int kDeviceRate = audio::kSpeechFileSampleRate;
constexpr Uint16 kDeviceFrames = 512;

class AudioSubsystem {
 public:
  AudioSubsystem() = default;
  ~AudioSubsystem() {
    if (held_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  AudioSubsystem(const AudioSubsystem&) = delete;
  AudioSubsystem& operator=(const AudioSubsystem&) = delete;

  // Initialises SDL audio until it succeeds once; after that it only reports true. The destructor
  // quits the subsystem only if it was held.
  bool Acquire() {
    if (!held_) held_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return held_;
  }

 private:
  bool held_ = false;
};

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
  }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool Open(const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained) {
    // Opens the default output. The rate may change, so the mixer uses obtained.freq rather than
    // kDeviceRate.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    return id_ != 0;
  }
  void Close() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    id_ = 0;
  }
  SDL_AudioDeviceID Id() const { return id_; }

 private:
  SDL_AudioDeviceID id_ = 0;
};

// Keeps the callback out for the lifetime of the guard.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID id) : id_(id) { SDL_LockAudioDevice(id_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(id_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID id_;
};

}  // namespace

struct SdlAudio::Impl final : audio::AudioOutput {
  Impl(PhraseWaiter& phraseWaiter, PumpWake& pumpWake, std::vector<std::filesystem::path> dirs)
      : waiter(phraseWaiter), wake(pumpWake), searchDirs(std::move(dirs)) {}

  // AudioOutput
  std::variant<std::unique_ptr<audio::WaveSource>, audio::WaveFileError> OpenWaveFile(
      std::string_view name) override;
  audio::SpanStart PlaySpan(audio::WaveSource& file, int64_t from, int64_t to) override;
  SpeechWaitEnd WaitForSpan(uint64_t limitMs) override;
  void StopSpan() override;
  bool PlayTone(audio::PcmClip clip, bool loop, bool wait) override;
  void StopTone() override;

  void PlayAlert();
  std::optional<SpeechWaitEnd> SayText(std::string_view text);

  bool EnsureDevice();
  void PauseIfIdle();
  void ReleaseDevice();
  // Whether the open device has gone (unplugged, its server gone, a write
  // that failed): SDL then runs the callback on, with nothing heard.
  bool DeviceLost() const;
  static void SDLCALL Callback(void* userdata, Uint8* stream, int length);

  PhraseWaiter& waiter;
  PumpWake& wake;
  const std::vector<std::filesystem::path> searchDirs;
  audio::SpeechCommands commands{*this, std::cerr};

  enum class DeviceState { NotTried, Open, Unavailable };
  DeviceState deviceState = DeviceState::NotTried;

  SoundSettings settings;

  std::atomic<bool> speechPlaying{false};
  std::atomic<bool> toneActive{false};
  std::atomic<bool> alertActive{false};
  // Set by the callback once it finds its device gone; cleared when the
  // device is closed.
  std::atomic<bool> lost{false};
  // The open device's id, for the callback (0 when none).
  std::atomic<SDL_AudioDeviceID> openId{0};
  // Only for tones played without kSndAsync, which block until they end.
  std::mutex toneMutex;
  std::condition_variable toneEnded;

  // In this order so that the device is closed before the mixer its
  // callback uses goes away, and the subsystem is released last.
  AudioSubsystem subsystem;
  std::unique_ptr<Mixer> mixer;
  AudioDevice device;

  // The player's speech service, opened at the first phrase it is to say;
  // once missing, never asked again.  Last: its thread, which wakes the
  // waits, ends first.
  std::unique_ptr<SpeechService> speechService;
  bool speechServiceMissing = false;
};

// Runs on SDL's audio thread. The frame count is length / (4 × channels), e.g. 2048 bytes of mono
// floats is 512 frames.
void SDLCALL SdlAudio::Impl::Callback(void* userdata, Uint8* stream, int length) {
  Impl& self = *static_cast<Impl*>(userdata);
  const size_t frameBytes = sizeof(float) * static_cast<size_t>(self.mixer->Output().channels);
  const Mixer::Events events =
      self.mixer->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / frameBytes);
  if (events.speechHeard) {
    self.speechPlaying.store(false);
    self.wake.Wake();
  }
  const SDL_AudioDeviceID id = self.openId.load();
  // Checking lost first sets it and wakes the pump only once per lost device.
  if (id != 0 && !self.lost.load() && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) {
    self.lost.store(true);
    self.wake.Wake();
  }
  if (events.alertEnded) self.alertActive.store(false);
  if (events.toneEnded) {
    {
      // toneActive is cleared under toneMutex, so PlayTone cannot test its predicate and fall
      // asleep between this store and the notify.
      std::lock_guard lock(self.toneMutex);
      self.toneActive.store(false);
    }
    self.toneEnded.notify_all();
  }
}

// Either the callback has already seen the loss, or SDL's status for the device shows it.
bool SdlAudio::Impl::DeviceLost() const {
  return deviceState == DeviceState::Open &&
         (lost.load() || SDL_GetAudioDeviceStatus(device.Id()) == SDL_AUDIO_STOPPED);
}

bool SdlAudio::Impl::EnsureDevice() {
  // A device that went while nothing was waiting on it is let go here.
  if (DeviceLost()) ReleaseDevice();
  if (deviceState != DeviceState::NotTried) return deviceState == DeviceState::Open;
  // Whatever happens now is final: a machine without sound stays silent.
  deviceState = DeviceState::Unavailable;
  if (!subsystem.Acquire()) return false;

  // Mono float samples in the system's byte order, delivered through Callback with this Impl as
  // userdata.
  SDL_AudioSpec wanted{};
  wanted.freq = kDeviceRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceFrames;
  wanted.callback = &Impl::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The device starts paused, so the callback cannot run before the mixer
  // below exists.
  if (!device.Open(wanted, obtained)) return false;
  openId.store(device.Id());
  // The mixer gets the stored settings, so settings applied while no device was open take effect
  // now.
  mixer = std::make_unique<Mixer>(OutputFormat{obtained.freq, obtained.channels});
  mixer->ApplySettings(settings.speechTempoPercent, settings.speechVolumePercent,
                       settings.toneVolumePercent);
  deviceState = DeviceState::Open;
  return true;
}

void SdlAudio::Impl::PauseIfIdle() {
  if (deviceState == DeviceState::Open && !speechPlaying.load() && !toneActive.load() &&
      !alertActive.load()) {
    SDL_PauseAudioDevice(device.Id(), 1);
  }
}

// The removed source is kept in old and freed only on return, after the lock is released.
void SdlAudio::Impl::StopSpan() {
  if (deviceState != DeviceState::Open) return;
  std::unique_ptr<ClipSource> old;
  {
    DeviceLock lock(device.Id());
    old = mixer->ReplaceSpeech(nullptr);
    speechPlaying.store(false);
  }
}

void SdlAudio::Impl::StopTone() {
  if (deviceState != DeviceState::Open) return;
  std::unique_ptr<ClipSource> old;
  {
    DeviceLock lock(device.Id());
    old = mixer->ReplaceTone(nullptr);
    std::lock_guard toneLock(toneMutex);
    toneActive.store(false);
  }
  // Wakes a PlayTone blocked waiting for this tone.
  toneEnded.notify_all();
}

std::variant<std::unique_ptr<audio::WaveSource>, audio::WaveFileError>
SdlAudio::Impl::OpenWaveFile(std::string_view name) {
  const std::filesystem::path file(name);
  std::vector<std::filesystem::path> candidates;
  // Absolute names, or no search directories, are tried as given. Otherwise each directory is
  // tried in order.
  if (file.is_absolute() || searchDirs.empty()) {
    candidates.push_back(file);
  } else {
    for (const std::filesystem::path& dir : searchDirs) candidates.push_back(dir / file);
  }
  // The first file by that name is the one: a broken one is not passed over.
  for (const std::filesystem::path& candidate : candidates) {
    auto opened = audio::PcmWaveFile::Open(candidate);
    if (auto* error = std::get_if<audio::WaveFileError>(&opened)) {
      // Only a missing file moves on. With dirs {a,b}, a broken a/x.wav is returned even if
      // b/x.wav is good.
      if (*error == audio::WaveFileError::Missing) continue;
      return *error;
    }
    return std::unique_ptr<audio::WaveSource>(
        std::move(std::get<std::unique_ptr<audio::PcmWaveFile>>(opened)));
  }
  return audio::WaveFileError::Missing;
}

// NoDevice covers both no device and a clip that cannot be made for the mixer's format. The new
// span replaces any speech still playing.
audio::SpanStart SdlAudio::Impl::PlaySpan(audio::WaveSource& file, int64_t from, int64_t to) {
  if (!EnsureDevice()) return audio::SpanStart::NoDevice;
  std::optional<audio::PcmClip> clip = file.Read(from, to);
  if (!clip) return audio::SpanStart::Unreadable;
  std::unique_ptr<ClipSource> source = ClipSource::Create(std::move(*clip), false, mixer->Output());
  if (!source) return audio::SpanStart::NoDevice;

  std::unique_ptr<ClipSource> old;
  {
    DeviceLock lock(device.Id());
    old = mixer->ReplaceSpeech(std::move(source));
    speechPlaying.store(true);
  }
  SDL_PauseAudioDevice(device.Id(), 0);
  return audio::SpanStart::Started;
}

SpeechWaitEnd SdlAudio::Impl::WaitForSpan(uint64_t limitMs) {
  struct Span final : PhraseInProgress {
    explicit Span(const Impl& owner) : audio(owner) {}
    PhraseProgress Progress() override {
      // Loss is checked first, so a dead device is never reported as still playing.
      if (audio.DeviceLost()) return PhraseProgress::DeviceLost;
      return audio.speechPlaying.load() ? PhraseProgress::Playing : PhraseProgress::Heard;
    }
    const Impl& audio;
  } span(*this);
  const SpeechWaitEnd end = waiter.WaitForPhrase(span, limitMs);
  // What the lost device held goes with it; the next sound opens another.
  if (end == SpeechWaitEnd::DeviceLost) ReleaseDevice();
  return end;
}

std::optional<SpeechWaitEnd> SdlAudio::Impl::SayText(std::string_view text) {
  // nullopt hands the phrase back to the speech file.
  if (!settings.screenReaderVoice || speechServiceMissing) return std::nullopt;
  if (!speechService) {
    // Opened at the first phrase; its wake hook wakes the pump when a message ends.
    speechService = OpenSpeechDispatcher([this] { wake.Wake(); }, std::cerr);
    if (!speechService) {
      speechServiceMissing = true;
      return std::nullopt;
    }
  }
  // A failed Say drops the service for good; the same phrase then falls back to the speech file.
  if (!speechService->Say(text)) {
    speechService.reset();
    speechServiceMissing = true;
    return std::nullopt;
  }
  const SpeechWaitEnd end = waiter.WaitForPhrase(*speechService, SpokenTextLimitMs(text));
  // A timeout or interruption silences what is still being said.
  if (end != SpeechWaitEnd::Heard) speechService->Cancel();
  return end;
}

bool SdlAudio::Impl::PlayTone(audio::PcmClip clip, bool loop, bool wait) {
  if (!EnsureDevice()) return false;
  std::unique_ptr<ClipSource> source = ClipSource::Create(std::move(clip), loop, mixer->Output());
  if (!source) return false;

  {
    DeviceLock lock(device.Id());
    mixer->ReplaceTone(std::move(source));
    toneActive.store(true);
  }
  SDL_PauseAudioDevice(device.Id(), 0);
  // Blocks until the callback, StopTone or ReleaseDevice clears toneActive.
  if (wait) {
    std::unique_lock lock(toneMutex);
    toneEnded.wait(lock, [this] { return !toneActive.load(); });
  }
  return true;
}

void SdlAudio::Impl::PlayAlert() {
  // While the alert sounds, a new one is ignored rather than queued.
  if (alertActive.load() || !EnsureDevice()) return;
  std::unique_ptr<ClipSource> source =
      ClipSource::Create(audio::DefaultBeepClip(), false, mixer->Output());
  if (!source) return;
  std::unique_ptr<ClipSource> old;
  {
    DeviceLock lock(device.Id());
    old = mixer->ReplaceAlert(std::move(source));
    alertActive.store(true);
  }
  SDL_PauseAudioDevice(device.Id(), 0);
}

// Clears every flag and wakes tone waiters, so nothing waits on the closed device. NotTried lets
// the next sound try again.
void SdlAudio::Impl::ReleaseDevice() {
  // Closing waits for the callback to finish; only then can the mixer go.
  device.Close();
  openId.store(0);
  lost.store(false);
  mixer.reset();
  speechPlaying.store(false);
  alertActive.store(false);
  {
    std::lock_guard lock(toneMutex);
    toneActive.store(false);
  }
  toneEnded.notify_all();
  deviceState = DeviceState::NotTried;
}

SdlAudio::SdlAudio(PhraseWaiter& waiter, PumpWake& wake,
                   std::vector<std::filesystem::path> searchDirs)
    : impl_(std::make_unique<Impl>(waiter, wake, std::move(searchDirs))) {}

SdlAudio::~SdlAudio() = default;

unsigned SdlAudio::SendCommand(const char* command, char* reply, unsigned replyCapacity) {
  // Pauses both before and after the command, so sounds that ended meanwhile or stopped in the
  // command stop the device.
  impl_->PauseIfIdle();
  const unsigned result = impl_->commands.Run(command, reply, replyCapacity);
  impl_->PauseIfIdle();
  return result;
}

SpeechWaitEnd SdlAudio::LastWaitEnd() const { return impl_->commands.LastWaitEnd(); }

std::optional<SpeechWaitEnd> SdlAudio::SayText(std::string_view text) {
  return impl_->SayText(text);
}

bool SdlAudio::SpeechPlaying() const { return impl_->speechPlaying.load(); }

void SdlAudio::ApplySettings(const SoundSettings& settings) {
  Impl& impl = *impl_;
  impl.settings = settings;
  // The tempo also goes to the command language. The mixer changes under the lock only when open;
  // otherwise EnsureDevice applies the stored settings later.
  impl.commands.SetSpeechTempo(settings.speechTempoPercent);
  if (impl.deviceState != Impl::DeviceState::Open) return;
  DeviceLock lock(impl.device.Id());
  impl.mixer->ApplySettings(settings.speechTempoPercent, settings.speechVolumePercent,
                            settings.toneVolumePercent);
}

bool SdlAudio::DeviceOpen() const { return impl_->deviceState == Impl::DeviceState::Open; }

void SdlAudio::ReleaseIdleDevice() {
  Impl& impl = *impl_;
  if (impl.deviceState != Impl::DeviceState::Open) return;
  // What a lost device still "plays" is heard by nobody.
  const bool sounding =
      impl.speechPlaying.load() || impl.toneActive.load() || impl.alertActive.load();
  // A device still sounding is kept unless it is lost.
  if (sounding && !impl.DeviceLost()) return;
  impl.ReleaseDevice();
}

void SdlAudio::Beep() { impl_->PlayAlert(); }

bool SdlAudio::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  const bool started = audio::PlaySoundImage(*impl_, wave, flags);
  // A sound that ended at once, or a stop, leaves the device paused.
  impl_->PauseIfIdle();
  return started;
}

}  // namespace pinorama::platform
