/*
 * Plays speech spans and in-memory WAVE tones through a single SDL audio device, and runs parsed
 * speech commands against a table of open files. SendCommand parses a command and Impl::Run
 * dispatches it: open finds and probes a file under an alias, set time format samples allows
 * positions, play reads the span and hands it to the mixer as the speech source, and close forgets
 * the alias. EnsureDevice creates the subsystem, device and mixer on the first sound. The SDL
 * callback thread mixes and reports ends through the speechPlaying and toneActive flags, a pushed
 * wake event and a condition variable. The main thread swaps sources only under the device lock,
 * and pauses or releases the device when nothing plays.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/mci_command.h"
#include "platform/platform.h"
#include "platform/sdl/audio_clip.h"
#include "platform/sdl/audio_mixer.h"

namespace pinorama::platform {
namespace {

// Only a request: SDL_AUDIO_ALLOW_FREQUENCY_CHANGE lets the device choose another rate, and the
// mixer is built for whatever rate was obtained.
constexpr int kDeviceRate = 22050;
// Frames asked for per callback.
constexpr Uint16 kDeviceFrames = 512;

// held_ becomes true only after a successful init, so the destructor quits the subsystem only when
// it was started, and Acquire after a success does nothing.
class AudioSubsystem {
 public:
  AudioSubsystem() = default;
  ~AudioSubsystem() {
    if (held_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  AudioSubsystem(const AudioSubsystem&) = delete;
  AudioSubsystem& operator=(const AudioSubsystem&) = delete;

  bool Acquire() {
    if (!held_) held_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return held_;
  }

 private:
  bool held_ = false;
};

// Owns one SDL device id; 0 means no device is open.
class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
  }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool Open(const SDL_AudioSpec& wanted, SDL_AudioSpec& obtained) {
    // The default output device, opened paused as SDL always opens devices.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    return id_ != 0;
  }
  void Close() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    // Resetting the id keeps the destructor from closing the device a second time.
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

struct OpenFile {
  std::filesystem::path path;
  bool samples = false;  // "set ... time format samples" was given
};

// Aliases compare without regard to case: "Voice" and "VOICE" both become "voice". Only ASCII
// letters are folded.
std::string AliasKey(std::string_view alias) {
  std::string key(alias);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

struct SdlAudio::Impl {
  Impl(uint32_t wake, std::vector<std::filesystem::path> dirs)
      : wakeEventType(wake), searchDirs(std::move(dirs)) {}

  unsigned Run(const MciCommand& command, bool* waitRequested);
  unsigned Open(const MciCommand& command);
  unsigned Play(const MciCommand& command, bool* waitRequested);
  bool PlayTone(const uint8_t* wave, unsigned flags);
  void StopSpeech();
  void StopTone();
  bool EnsureDevice();
  void PauseIfIdle();
  static void SDLCALL Callback(void* userdata, Uint8* stream, int length);

  const uint32_t wakeEventType;
  const std::vector<std::filesystem::path> searchDirs;
  // Open files by folded alias.
  std::map<std::string, OpenFile> files;
  // Compared with the closing alias, so that closing it also stops its speech.
  std::string speechAlias;  // the alias whose span was played last

  // NotTried until the first sound; Unavailable then sticks, while ReleaseIdleDevice turns Open
  // back into NotTried.
  enum class DeviceState { NotTried, Open, Unavailable };
  DeviceState deviceState = DeviceState::NotTried;

  // Atomic because the callback thread clears them while the main thread reads them.
  std::atomic<bool> speechPlaying{false};
  std::atomic<bool> toneActive{false};
  // Only for tones played without kSndAsync, which block until they end.
  std::mutex toneMutex;
  std::condition_variable toneEnded;

  // In this order so that the device is closed before the mixer its
  // callback uses goes away, and the subsystem is released last.
  AudioSubsystem subsystem;
  std::unique_ptr<Mixer> mixer;
  AudioDevice device;
};

void SDLCALL SdlAudio::Impl::Callback(void* userdata, Uint8* stream, int length) {
  Impl& self = *static_cast<Impl*>(userdata);
  // length counts bytes; with one float channel a frame is 4 bytes, so 2048 bytes mix 512 frames.
  const size_t frameBytes = sizeof(float) * static_cast<size_t>(self.mixer->Output().channels);
  const Mixer::Events events =
      self.mixer->Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / frameBytes);
  if (events.speechHeard) {
    self.speechPlaying.store(false);
    // 0 and (uint32_t)-1 mean no wake event; SDL_RegisterEvents returns the latter when it has no
    // types left.
    if (self.wakeEventType != 0 && self.wakeEventType != static_cast<uint32_t>(-1)) {
      SDL_Event wake{};
      wake.type = self.wakeEventType;
      SDL_PushEvent(&wake);
    }
  }
  if (events.toneEnded) {
    {
      // The flag changes under toneMutex, so a waiter in PlayTone cannot test it and then miss the
      // notify.
      std::lock_guard lock(self.toneMutex);
      self.toneActive.store(false);
    }
    self.toneEnded.notify_all();
  }
}

bool SdlAudio::Impl::EnsureDevice() {
  if (deviceState != DeviceState::NotTried) return deviceState == DeviceState::Open;
  // Whatever happens now is final: a machine without sound stays silent.
  deviceState = DeviceState::Unavailable;
  // A failed init leaves Unavailable, so later calls return false at once without retrying.
  if (!subsystem.Acquire()) return false;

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
  // Built from obtained, not wanted, because the device may have changed the rate.
  mixer = std::make_unique<Mixer>(OutputFormat{obtained.freq, obtained.channels});
  deviceState = DeviceState::Open;
  return true;
}

void SdlAudio::Impl::PauseIfIdle() {
  // Pauses only when neither a speech span nor a tone is active.
  if (deviceState == DeviceState::Open && !speechPlaying.load() && !toneActive.load()) {
    SDL_PauseAudioDevice(device.Id(), 1);
  }
}

void SdlAudio::Impl::StopSpeech() {
  if (deviceState != DeviceState::Open) return;
  // old keeps the removed source alive until the function returns, so it is destroyed after the
  // device lock is released.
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
    // toneMutex is taken inside the device lock, the same order the callback follows while it runs
    // under that lock.
    std::lock_guard toneLock(toneMutex);
    toneActive.store(false);
  }
  // Wakes a PlayTone blocked on a synchronous tone.
  toneEnded.notify_all();
}

unsigned SdlAudio::Impl::Run(const MciCommand& command, bool* waitRequested) {
  const std::string key = AliasKey(command.alias);
  switch (command.verb) {
    case MciCommand::Verb::Open:
      return Open(command);
    case MciCommand::Verb::SetTimeFormatSamples: {
      const auto found = files.find(key);
      if (found == files.end()) return kMciErrorInvalidDeviceName;
      found->second.samples = true;
      return 0;
    }
    case MciCommand::Verb::Play:
      return Play(command, waitRequested);
    case MciCommand::Verb::Close: {
      // Closing the alias whose span played last also stops that speech; closing any other alias
      // leaves speech alone.
      if (files.erase(key) == 0) return kMciErrorInvalidDeviceName;
      if (speechAlias == key) {
        StopSpeech();
        speechAlias.clear();
      }
      return 0;
    }
  }
  // Reached only for a verb that none of the cases handles.
  return kMciErrorUnrecognizedCommand;
}

unsigned SdlAudio::Impl::Open(const MciCommand& command) {
  const std::string key = AliasKey(command.alias);
  // A second open of the same alias is refused, even when it differs only in case.
  if (files.contains(key)) return kMciErrorDuplicateAlias;

  const std::filesystem::path name(command.file);
  std::vector<std::filesystem::path> candidates;
  // An absolute name, or an empty search list, uses the name as given; a relative name then
  // resolves against the working directory.
  if (name.is_absolute() || searchDirs.empty()) {
    candidates.push_back(name);
  } else {
    for (const std::filesystem::path& dir : searchDirs) candidates.push_back(dir / name);
  }
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code error;
    // The first candidate that is a regular file and passes ProbeWaveFile wins; the error_code
    // overload keeps filesystem errors from throwing.
    if (std::filesystem::is_regular_file(candidate, error) && ProbeWaveFile(candidate)) {
      files.emplace(key, OpenFile{candidate, false});
      return 0;
    }
  }
  return kMciErrorFileNotFound;
}

unsigned SdlAudio::Impl::Play(const MciCommand& command, bool* waitRequested) {
  const std::string key = AliasKey(command.alias);
  const auto found = files.find(key);
  if (found == files.end()) return kMciErrorInvalidDeviceName;
  // Needs sample positions set and a non-empty range; from 100 to 100 is out of range.
  if (!found->second.samples || command.from >= command.to) return kMciErrorOutOfRange;
  // The device opens only after the command has been checked, so a bad command never opens it.
  if (!EnsureDevice()) return kMciErrorNoOutputDevice;

  std::variant<PcmClip, SpanError> span =
      ReadWaveSpan(found->second.path, command.from, command.to);
  if (const SpanError* error = std::get_if<SpanError>(&span)) {
    // Every span error other than OutOfRange is reported as a missing file.
    return *error == SpanError::OutOfRange ? kMciErrorOutOfRange : kMciErrorFileNotFound;
  }
  std::unique_ptr<ClipSource> source =
      ClipSource::Create(std::move(std::get<PcmClip>(span)), false, mixer->Output());
  if (!source) return kMciErrorNoOutputDevice;

  // old keeps the replaced span alive until return, outside the device lock.
  std::unique_ptr<ClipSource> old;
  {
    DeviceLock lock(device.Id());
    old = mixer->ReplaceSpeech(std::move(source));
    speechPlaying.store(true);
  }
  // Unpaused only after the source is in place, since PauseIfIdle may have paused the device.
  SDL_PauseAudioDevice(device.Id(), 0);
  speechAlias = key;
  // Only reports that the command asked to wait; the waiting itself is not done here.
  if (waitRequested != nullptr) *waitRequested = command.wait;
  return 0;
}

bool SdlAudio::Impl::PlayTone(const uint8_t* wave, unsigned flags) {
  // Any call ends the sound that is playing, as a new sound replaces it.
  StopTone();
  // nullptr only stops the current tone, which counts as success.
  if (wave == nullptr) return true;
  const bool loop = (flags & kSndLoop) != 0;
  const bool async = (flags & kSndAsync) != 0;
  // A loop that the call waits for would never return.
  if (loop && !async) return false;

  // Only a pointer is passed in, so the image's length comes from DeclaredWaveImageSize reading
  // the image.
  const std::optional<size_t> size = DeclaredWaveImageSize(wave);
  if (!size) return false;
  std::optional<PcmClip> clip = ParseWaveImage(std::span<const uint8_t>(wave, *size));
  if (!clip) return false;
  // An empty clip succeeds without opening the device.
  if (clip->Frames() == 0) return true;
  if (!EnsureDevice()) return false;
  std::unique_ptr<ClipSource> source = ClipSource::Create(std::move(*clip), loop, mixer->Output());
  if (!source) return false;

  {
    DeviceLock lock(device.Id());
    mixer->ReplaceTone(std::move(source));
    toneActive.store(true);
  }
  SDL_PauseAudioDevice(device.Id(), 0);
  // A synchronous tone blocks until the callback reports its end or StopTone on another thread
  // clears the flag.
  if (!async) {
    std::unique_lock lock(toneMutex);
    toneEnded.wait(lock, [this] { return !toneActive.load(); });
  }
  return true;
}

SdlAudio::SdlAudio(uint32_t wakeEventType, std::vector<std::filesystem::path> searchDirs)
    : impl_(std::make_unique<Impl>(wakeEventType, std::move(searchDirs))) {}

SdlAudio::~SdlAudio() = default;

unsigned SdlAudio::SendCommand(const char* command, char* reply, unsigned replyCapacity,
                               bool* waitRequested) {
  // Run never writes a reply, so a given buffer is left holding an empty string.
  if (reply != nullptr && replyCapacity > 0) reply[0] = '\0';
  if (waitRequested != nullptr) *waitRequested = false;
  // Pausing first lets a device whose sound ended since the last call go quiet, even when this
  // command then fails.
  impl_->PauseIfIdle();
  if (command == nullptr) return kMciErrorUnrecognizedCommand;
  const std::optional<MciCommand> parsed = ParseMciCommand(command);
  if (!parsed) return kMciErrorUnrecognizedCommand;
  const unsigned result = impl_->Run(*parsed, waitRequested);
  impl_->PauseIfIdle();
  return result;
}

bool SdlAudio::SpeechPlaying() const { return impl_->speechPlaying.load(); }

bool SdlAudio::DeviceOpen() const { return impl_->deviceState == Impl::DeviceState::Open; }

// Only an open, silent device is released; NotTried lets EnsureDevice open a new one for the next
// sound.
void SdlAudio::ReleaseIdleDevice() {
  Impl& impl = *impl_;
  if (impl.deviceState != Impl::DeviceState::Open || impl.speechPlaying.load() ||
      impl.toneActive.load()) {
    return;
  }
  // Closing waits for the callback to finish; only then can the mixer go.
  impl.device.Close();
  impl.mixer.reset();
  impl.deviceState = Impl::DeviceState::NotTried;
}

bool SdlAudio::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  const bool started = impl_->PlayTone(wave, flags);
  // After a synchronous tone, a stop or a failure, the device pauses again at once.
  impl_->PauseIfIdle();
  return started;
}

}  // namespace pinorama::platform
