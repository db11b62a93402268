// The Windows platform's sound: speech through the multimedia commands of
// winmm (the waveaudio device), tones through sndPlaySound with a memory
// image.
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
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <variant>

#include "platform/audio/mci_command.h"
#include "platform/audio/rendered_speech.h"
#include "platform/audio/speech_commands.h"
#include "platform/audio/speech_rate.h"
#include "platform/audio/volume.h"

namespace pinorama::platform {
namespace {

bool IsFile(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The command language's aliases are not case-sensitive.
std::string AliasKey(const std::string& alias) {
  std::string key = alias;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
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
unsigned Win32Platform::OpenSpeechFile(const audio::MciCommand& open, char* reply, unsigned replyCapacity) {
  const std::filesystem::path found = SpeechFilePath(open.file);
  if (found.empty()) {
    TellNoSpeech(open.file, "is not in the current folder nor beside the program", kNoSpeechMissing);
    return audio::kMciErrorFileNotFound;
  }
  const std::filesystem::path path = OpenableForm(found);
  auto opened = audio::PcmWaveFile::Open(path);
  std::unique_ptr<audio::PcmWaveFile> file;
  if (auto* readable = std::get_if<std::unique_ptr<audio::PcmWaveFile>>(&opened)) file = std::move(*readable);
  if (!file && std::get<audio::WaveFileError>(opened) == audio::WaveFileError::Missing) {
    TellNoSpeech(AnsiText(found.native()), "cannot be read", kNoSpeechUnreadable);
    return audio::kMciErrorFileNotFound;
  }
  const std::string fault =
      audio::SpeechFileFault(file ? std::optional<audio::WaveLayout>(file->Layout()) : std::nullopt);
  if (!fault.empty()) {
    TellNoSpeech(AnsiText(found.native()), fault, kNoSpeechRefused);
    return audio::kMciErrorInvalidFile;
  }

  const std::wstring command =
      L"open \"" + path.native() + L"\" type waveaudio alias " + WideText(open.alias);
  std::wstring wideReply(replyCapacity, L'\0');
  const unsigned result = ::mciSendStringW(command.c_str(), replyCapacity > 0 ? wideReply.data() : nullptr,
                                           replyCapacity, nullptr);
  if (reply != nullptr && replyCapacity > 0) {
    const std::string narrowReply = AnsiText(wideReply.c_str());
    narrowReply.copy(reply, replyCapacity - 1);
    reply[std::min<size_t>(narrowReply.size(), replyCapacity - 1)] = '\0';
  }
  if (result == 0) {
    SpeechAlias& alias = speechAliases_[AliasKey(open.alias)];
    alias = SpeechAlias{};
    alias.path = path;
    alias.file = std::move(file);
  }
  return result;
}

void Win32Platform::TellNoSpeech(const std::string& file, const std::string& fault, const wchar_t* boxText) {
  if (noSpeechTold_) return;
  noSpeechTold_ = true;
  std::cerr << "pinorama: the speech file " << file << ' ' << fault << "; the game goes on without speech\n";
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
  using audio::kMciErrorFileNotFound;
  using audio::kMciErrorUnrecognizedCommand;
  using audio::MciCommand;
  using audio::ParseMciCommand;
  if (reply != nullptr && replyCapacity > 0) reply[0] = '\0';
  const std::optional<MciCommand> parsed = ParseMciCommand(command);
  if (!parsed) return kMciErrorUnrecognizedCommand;
  switch (parsed->verb) {
    case MciCommand::Verb::Open:
      return OpenSpeechFile(*parsed, reply, replyCapacity);
    case MciCommand::Verb::SetTimeFormatSamples: {
      const unsigned result = ::mciSendStringA(command, reply, replyCapacity, nullptr);
      const auto opened = speechAliases_.find(AliasKey(parsed->alias));
      if (result == 0 && opened != speechAliases_.end()) opened->second.samplesFormat = true;
      return result;
    }
    case MciCommand::Verb::Play: {
      const auto opened = speechAliases_.find(AliasKey(parsed->alias));
      if (SpeechIsRendered() && opened != speechAliases_.end() && RenderSpan(opened->second, *parsed)) {
        return PlayRendered(*opened->second.rendered, parsed->wait, reply, replyCapacity);
      }
      lastWaitEnd_ = SpeechWaitEnd::Heard;
      if (!parsed->wait || window_ == nullptr) break;
      // The span's length in samples of the speech file's rate.
      const uint64_t spanMs =
          parsed->to > parsed->from
              ? static_cast<uint64_t>(parsed->to - parsed->from) * 1000 / audio::kSpeechFileSampleRate
              : 0;
      return PlayAndWait(parsed->alias,
                         " from " + std::to_string(parsed->from) + " to " + std::to_string(parsed->to), spanMs,
                         reply, replyCapacity);
    }
    case MciCommand::Verb::Close:
      // The rendered span's alias and file go before the speech file's.
      speechAliases_.erase(AliasKey(parsed->alias));
      break;
  }
  lastWaitEnd_ = SpeechWaitEnd::Heard;
  return ::mciSendStringA(command, reply, replyCapacity, nullptr);
}

// Renders the span a play command names into its own file; false where the
// span is to play from the speech file instead.
bool Win32Platform::RenderSpan(SpeechAlias& alias, const audio::MciCommand& play) {
  alias.rendered.reset();
  if (!alias.file) {
    auto opened = audio::PcmWaveFile::Open(alias.path);
    if (auto* file = std::get_if<std::unique_ptr<audio::PcmWaveFile>>(&opened)) {
      alias.file = std::move(*file);
    } else {
      ReportRenderFailure("cannot read " + AnsiText(alias.path.native()));
      return false;
    }
  }
  const audio::WaveLayout& layout = alias.file->Layout();
  int64_t from = play.from, to = play.to;
  if (!alias.samplesFormat) {  // milliseconds
    from = from * layout.rate / 1000;
    to = to * layout.rate / 1000;
  }
  // A span outside the file: the device answers for it as it always has.
  if (from >= to || to > layout.Frames()) return false;
  const std::optional<audio::PcmClip> span = alias.file->Read(from, to);
  if (!span) {
    ReportRenderFailure("cannot read " + AnsiText(alias.path.native()));
    return false;
  }
  const std::optional<std::vector<uint8_t>> image =
      audio::RenderSpeechSpan(*span, sound_.speechTempoPercent, sound_.speechVolumePercent);
  if (!image) {
    ReportRenderFailure(AnsiText(alias.path.native()) + " is not 16-bit mono speech");
    return false;
  }
  const uint64_t frames = (image->size() - audio::kWaveHeaderBytes) / 2;
  const uint64_t lengthMs = frames * 1000 / static_cast<uint64_t>(layout.rate);
  std::string why;
  alias.rendered = RenderedSpeechFile::Open(*image, play.alias + "_ajustada", lengthMs, why);
  if (!alias.rendered) {
    ReportRenderFailure(why);
    return false;
  }
  return true;
}

void Win32Platform::ReportRenderFailure(const std::string& why) {
  if (renderFailureReported_) return;
  renderFailureReported_ = true;
  std::cerr << "pinorama: speech plays at the normal speed and volume: " << why << '\n';
}

unsigned Win32Platform::PlayRendered(const RenderedSpeechFile& rendered, bool wait, char* reply,
                                     unsigned replyCapacity) {
  if (wait && window_ != nullptr) {
    return PlayAndWait(rendered.Alias(), " from 0", rendered.LengthMs(), reply, replyCapacity);
  }
  lastWaitEnd_ = SpeechWaitEnd::Heard;
  const std::string play = "play " + rendered.Alias() + " from 0" + (wait ? " wait" : "");
  return ::mciSendStringA(play.c_str(), reply, replyCapacity, nullptr);
}

// "play ... wait" that a request to end the program cuts short: the span is
// played with a notification to the window, which wakes the pump's phrase
// wait when the span ends; the device's mode says whether it has, and is
// looked at now and then as well, in case the notification never comes.
// Meanwhile the system's messages are taken into the queue (none is
// dispatched to the console).  The wait is bounded by the span's length and
// the margin every front end allows.
unsigned Win32Platform::PlayAndWait(const std::string& alias, const std::string& range, uint64_t spanMs,
                                    char* reply, unsigned replyCapacity) {
  lastWaitEnd_ = SpeechWaitEnd::Heard;
  const std::string start = "play " + alias + range + " notify";
  const unsigned result = ::mciSendStringA(start.c_str(), reply, replyCapacity, window_);
  if (result != 0) return result;

  struct DevicePhrase final : PhraseInProgress {
    explicit DevicePhrase(const std::string& name) : mode("status " + name + " mode") {}
    // Only "stopped" is the end: the device may say "seeking" or "not ready"
    // on its way to playing.  A device that cannot say is taken as done.
    PhraseProgress Progress() override {
      char state[32] = {};
      if (::mciSendStringA(mode.c_str(), state, sizeof state, nullptr) != 0 ||
          std::string(state) == "stopped") {
        return PhraseProgress::Heard;
      }
      return PhraseProgress::Playing;
    }
    const std::string mode;
  } phrase(alias);
  lastWaitEnd_ = WaitForWatchedPhrase(phrase, spanMs + audio::kSpanWaitMarginMs, nullptr, kDeviceLookAgainMs);
  if (lastWaitEnd_ != SpeechWaitEnd::Heard) {
    const std::string stop = "stop " + alias;
    ::mciSendStringA(stop.c_str(), nullptr, 0, nullptr);
  }
  return 0;
}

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
