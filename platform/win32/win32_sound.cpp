// The Windows platform's sound: speech through the multimedia commands of
// winmm (the waveaudio device), tones through sndPlaySound with a memory
// image.
//
// The game's speech commands are run by the one command language
// (audio/speech_commands.h: its aliases, time formats and ranges); the
// device is sent only what that language asks of the output: open the
// speech file under an alias of its own, play a span with a notification,
// ask its mode, stop, close.
//
// The speech file is checked as every front end checks it; when the game
// has to go on without it (not found, unreadable or refused), a box says so
// once.  The device gets the file's path in the system's wide form, short
// where the volume keeps short names, so that any folder name and depth
// opens.
//
// At the normal speech speed and volume the speech file's spans play as the
// game asks for them.  Otherwise each span is rendered by the neutral audio
// code (platform/audio/rendered_speech.h: the same stretcher and gain as the
// mixer of the other front ends) into a temporary wave file, which plays
// under an alias of its own in the span's place; it is closed and removed
// with the game's alias, or with the next span.  Where rendering fails the
// span plays from the speech file at the normal speed, and standard error
// says why, once.  Tones are played from a copy whose samples carry the
// tone volume.
#include "platform/win32/win32_platform_impl.h"

#include <mmsystem.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <variant>

#include "platform/audio/rendered_speech.h"
#include "platform/audio/speech_commands.h"
#include "platform/audio/volume.h"

namespace pinorama::platform {
namespace {

bool IsFile(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The form of a path that the multimedia commands and every file call can
// open: the short one where the volume keeps short names (plain ASCII and
// short, whatever the folders are called and however deep they are), or
// else the path itself.
std::filesystem::path OpenableForm(const std::filesystem::path& path) {
  std::wstring shortForm(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetShortPathNameW(path.c_str(), shortForm.data(), static_cast<DWORD>(shortForm.size()));
    if (length == 0) return path;
    if (length < shortForm.size()) {
      shortForm.resize(length);
      return std::filesystem::path(shortForm);
    }
    shortForm.resize(length);  // the length needed, terminator included
  }
}

// How often a playing span's device is asked for its mode, beside its
// notification.
constexpr int kDeviceLookAgainMs = 100;

constexpr wchar_t kNoSpeechMissing[] =
    L"O arquivo de fala ajj.dat n\u00E3o foi encontrado ao lado do jogo.\nO jogo continua sem fala.";
constexpr wchar_t kNoSpeechUnreadable[] =
    L"O arquivo de fala ajj.dat n\u00E3o p\u00F4de ser lido.\nO jogo continua sem fala.";
constexpr wchar_t kNoSpeechRefused[] =
    L"O arquivo de fala ajj.dat n\u00E3o \u00E9 o deste jogo: est\u00E1 danificado ou em outro formato.\n"
    L"O jogo continua sem fala.";

void SendToDevice(const std::string& command) { ::mciSendStringA(command.c_str(), nullptr, 0, nullptr); }

// The speech file open as a waveaudio device (positions in samples), and
// read from when a span is rendered.  The span rendered last plays under an
// alias of its own; it goes before the device, with the device's alias.
class DeviceSpeechFile final : public audio::WaveSource {
 public:
  DeviceSpeechFile(std::string alias, std::string name, std::unique_ptr<audio::PcmWaveFile> file)
      : alias_(std::move(alias)), name_(std::move(name)), file_(std::move(file)) {}
  ~DeviceSpeechFile() override {
    rendered.reset();
    SendToDevice("close " + alias_);
  }
  DeviceSpeechFile(const DeviceSpeechFile&) = delete;
  DeviceSpeechFile& operator=(const DeviceSpeechFile&) = delete;

  const audio::WaveLayout& Layout() const override { return file_->Layout(); }
  std::optional<audio::PcmClip> Read(int64_t from, int64_t to) override { return file_->Read(from, to); }
  const std::string& Alias() const { return alias_; }
  // Where it was found, for messages.
  const std::string& Name() const { return name_; }

  std::unique_ptr<RenderedSpeechFile> rendered;

 private:
  const std::string alias_;
  const std::string name_;
  const std::unique_ptr<audio::PcmWaveFile> file_;
};

}  // namespace

std::filesystem::path Win32Platform::SpeechFilePath(const std::string& name) {
  const std::filesystem::path file(WideText(name));
  std::error_code error;
  const std::filesystem::path here = std::filesystem::absolute(file, error);
  if (!error && IsFile(here)) return here;
  if (file.is_absolute() || ProgramPath().empty()) return std::filesystem::path();
  const std::filesystem::path besideProgram = ProgramPath().parent_path() / file;
  return IsFile(besideProgram) ? besideProgram : std::filesystem::path();
}

// The file is checked as every front end checks it before the device has
// it; the device is handed the file's openable form in the system's wide
// command language.
std::variant<std::unique_ptr<audio::WaveSource>, audio::WaveFileError> Win32Platform::OpenWaveFile(
    std::string_view name) {
  const std::filesystem::path found = SpeechFilePath(std::string(name));
  if (found.empty()) {
    TellNoSpeech(std::string(name), "is not in the current folder nor beside the program", kNoSpeechMissing);
    return audio::WaveFileError::Missing;
  }
  const std::filesystem::path path = OpenableForm(found);
  auto opened = audio::PcmWaveFile::Open(path);
  auto* readable = std::get_if<std::unique_ptr<audio::PcmWaveFile>>(&opened);
  if (readable == nullptr) {
    if (std::get<audio::WaveFileError>(opened) == audio::WaveFileError::Missing) {
      TellNoSpeech(AnsiText(found.native()), "cannot be read", kNoSpeechUnreadable);
    } else {
      TellNoSpeech(std::string(), std::string(), kNoSpeechRefused);
    }
    return std::get<audio::WaveFileError>(opened);
  }
  std::unique_ptr<audio::PcmWaveFile> file = std::move(*readable);
  // A file of another layout is refused by the command language, which
  // names the fault; the box is this front end's.
  if (!audio::SpeechFileFault(file->Layout()).empty()) {
    TellNoSpeech(std::string(), std::string(), kNoSpeechRefused);
    return std::unique_ptr<audio::WaveSource>(std::move(file));
  }

  const std::string alias = "fala" + std::to_string(++devicesOpened_);
  const std::wstring open = L"open \"" + path.native() + L"\" type waveaudio alias " + WideText(alias);
  if (::mciSendStringW(open.c_str(), nullptr, 0, nullptr) != 0) return audio::WaveFileError::Missing;
  // Owned from here, so that the device is closed whatever follows.
  auto device = std::make_unique<DeviceSpeechFile>(alias, AnsiText(found.native()), std::move(file));
  SendToDevice("set " + alias + " time format samples");
  return std::unique_ptr<audio::WaveSource>(std::move(device));
}

void Win32Platform::TellNoSpeech(const std::string& file, const std::string& fault, const wchar_t* boxText) {
  if (noSpeechTold_) return;
  noSpeechTold_ = true;
  if (!fault.empty()) {
    std::cerr << "pinorama: the speech file " << file << ' ' << fault << "; the game goes on without speech\n";
  }
  // Nobody sees a Windows program's standard error: the box is what the
  // player (and the screen reader) meets.
  ::MessageBoxW(window_, boxText, L"Fala do jogo", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}

bool Win32Platform::SpeechIsRendered() const {
  const SoundSettings normal;
  return sound_.speechTempoPercent != normal.speechTempoPercent ||
         sound_.speechVolumePercent != normal.speechVolumePercent;
}

unsigned Win32Platform::SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) {
  return commands_.Run(command, reply, replyCapacity);
}

// Frames [from, to) of the file: rendered at the player's speed and volume
// into a file of its own where they are not the normal ones, else from the
// speech file itself.  With a window, the device tells it when the span
// ends (MM_MCINOTIFY), which wakes the pump.
audio::SpanStart Win32Platform::PlaySpan(audio::WaveSource& file, int64_t from, int64_t to) {
  // Every file the command language plays was opened as a device here.
  auto& device = static_cast<DeviceSpeechFile&>(file);
  device.rendered.reset();
  if (SpeechIsRendered()) device.rendered = RenderSpan(file, device.Alias(), device.Name(), from, to);
  std::string play;
  if (device.rendered) {
    playingAlias_ = device.rendered->Alias();
    playingMs_ = device.rendered->LengthMs();
    play = "play " + playingAlias_ + " from 0";
  } else {
    playingAlias_ = device.Alias();
    playingMs_ = static_cast<uint64_t>(to - from) * 1000 / static_cast<uint64_t>(file.Layout().rate);
    play = "play " + playingAlias_ + " from " + std::to_string(from) + " to " + std::to_string(to);
  }
  if (window_ != nullptr) play += " notify";
  playStartedMs_ = MonotonicMs();
  return ::mciSendStringA(play.c_str(), nullptr, 0, window_) == 0 ? audio::SpanStart::Started
                                                                  : audio::SpanStart::NoDevice;
}

std::unique_ptr<RenderedSpeechFile> Win32Platform::RenderSpan(audio::WaveSource& file,
                                                              const std::string& deviceAlias,
                                                              const std::string& name, int64_t from, int64_t to) {
  const std::optional<audio::PcmClip> span = file.Read(from, to);
  if (!span) {
    ReportRenderFailure("cannot read " + name);
    return nullptr;
  }
  const std::optional<std::vector<uint8_t>> image =
      audio::RenderSpeechSpan(*span, sound_.speechTempoPercent, sound_.speechVolumePercent);
  if (!image) {
    ReportRenderFailure(name + " is not 16-bit mono speech");
    return nullptr;
  }
  const uint64_t frames = (image->size() - audio::kWaveHeaderBytes) / 2;
  const uint64_t lengthMs = frames * 1000 / static_cast<uint64_t>(file.Layout().rate);
  std::string why;
  std::unique_ptr<RenderedSpeechFile> rendered =
      RenderedSpeechFile::Open(*image, deviceAlias + "_ajustada", lengthMs, why);
  if (!rendered) ReportRenderFailure(why);
  return rendered;
}

void Win32Platform::ReportRenderFailure(const std::string& why) {
  if (renderFailureReported_) return;
  renderFailureReported_ = true;
  std::cerr << "pinorama: speech plays at the normal speed and volume: " << why << '\n';
}

// "play ... wait": the pump's phrase wait, which a request to end the
// program (and a key, where keys cut speech) cuts short.  The device's
// notification wakes it when the span ends; its mode says whether it has,
// and is looked at now and then as well, in case the notification never
// comes (or there is no window to send it to).  Meanwhile the system's
// messages are taken into the queue; none is dispatched to the console.
SpeechWaitEnd Win32Platform::WaitForSpan(uint64_t limitMs) {
  struct DevicePhrase final : PhraseInProgress {
    DevicePhrase(Win32Platform& owner, const std::string& alias)
        : platform(owner), mode("status " + alias + " mode") {}
    // Only "stopped" is the end, and only once the device has been seen
    // playing or the span's length has passed: a device may start its
    // player on a thread of its own and still say "stopped" (or "seeking",
    // "not ready") for a moment after "play" returned, and on a busy machine
    // that moment was taken for the span's end and the phrase cut short by
    // the next.  A device that cannot say is taken as done.
    PhraseProgress Progress() override {
      char state[32] = {};
      if (::mciSendStringA(mode.c_str(), state, sizeof state, nullptr) != 0) return PhraseProgress::Heard;
      const std::string said(state);
      if (said == "playing") seenPlaying = true;
      if (said != "stopped") return PhraseProgress::Playing;
      const bool lengthPassed =
          platform.MonotonicMs() - platform.playStartedMs_ >= platform.playingMs_;
      return seenPlaying || lengthPassed ? PhraseProgress::Heard : PhraseProgress::Playing;
    }
    Win32Platform& platform;
    const std::string mode;
    bool seenPlaying = false;
  } phrase(*this, playingAlias_);
  // The limit allows for the span at the player's speed; a span that could
  // not be rendered plays at the normal one, and is waited for as long.
  const uint64_t limit = std::max(limitMs, playingMs_ + audio::kSpanWaitMarginMs);
  return WaitForWatchedPhrase(phrase, limit, nullptr, kDeviceLookAgainMs);
}

void Win32Platform::StopSpan() {
  if (!playingAlias_.empty()) SendToDevice("stop " + playingAlias_);
}

// Tones go to the system's sndPlaySound with the console's own image
// (PlayWaveImage); the command language never plays one.
bool Win32Platform::PlayTone(audio::PcmClip /*clip*/, bool /*loop*/, bool /*wait*/) { return false; }

void Win32Platform::StopTone() { ::sndPlaySoundA(nullptr, 0); }

// Any call stops the sound that is playing, so the previous scaled copy is
// let go only after it.
bool Win32Platform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  std::vector<uint8_t> scaled;
  const uint8_t* image = wave;
  if (wave != nullptr && sound_.toneVolumePercent < 100) {
    if (auto copy = audio::ScaledWaveImage(wave, audio::VolumeGain(sound_.toneVolumePercent))) {
      scaled = std::move(*copy);
      image = scaled.data();
    }
  }
  const bool played = ::sndPlaySoundA(reinterpret_cast<const char*>(image), flags) != FALSE;
  toneImage_.swap(scaled);
  return played;
}

}  // namespace pinorama::platform
