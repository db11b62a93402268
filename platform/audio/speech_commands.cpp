/*
 * Runs the command language against an AudioOutput. Run parses a command, empties the reply,
 * resets the last wait result and dispatches to Open, Play or the short cases inline. Open files
 * are kept per alias folded to lower case, each with a flag saying whether play positions are
 * samples or milliseconds. Play converts positions to frames, checks them against the file, starts
 * the span and, for a waiting play, sleeps for the span's length at the current tempo plus a
 * margin. playingAlias_ remembers which alias is sounding, so Close can silence it.
 */
#include "platform/audio/speech_commands.h"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace pinorama::platform::audio {
namespace {

std::string AliasKey(std::string_view alias) {
  std::string key(alias);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// Milliseconds to frames; nullopt when the result would not fit.
std::optional<int64_t> MsToFrames(int64_t ms, int rate) {
  // Checked before multiplying so that ms * rate cannot overflow; 500 ms at 22050 Hz gives 11025
  // frames.
  if (ms > std::numeric_limits<int64_t>::max() / rate) return std::nullopt;
  return ms * rate / 1000;
}

std::string Describe(const WaveLayout& layout) {
  return std::string(layout.format == SampleFormat::U8 ? "8-bit" : "16-bit") + ", " +
         std::to_string(layout.channels) + (layout.channels == 1 ? " channel, " : " channels, ") +
         std::to_string(layout.rate) + " Hz";
}

}  // namespace

std::string SpeechFileFault(const std::optional<WaveLayout>& layout, int speechSampleRate) {
  if (!layout) return "is not a PCM wave file";
  // An empty string means the file matches the speech format.
  if (layout->format == SampleFormat::S16 && layout->channels == 1 && layout->rate == speechSampleRate) {
    return std::string();
  }
  return "is " + Describe(*layout) + ", not 16-bit, 1 channel, " + std::to_string(speechSampleRate) + " Hz";
}

SpeechCommands::SpeechCommands(AudioOutput& output, std::ostream& diagnostics,
                               int speechSampleRate)
    : output_(output), diagnostics_(diagnostics), speechSampleRate_(speechSampleRate) {}

unsigned SpeechCommands::Run(const char* command, char* reply, unsigned replyCapacity) {
  // The reply is emptied before any check, so every answer leaves a terminated string.
  if (reply != nullptr && replyCapacity > 0) reply[0] = '\0';
  // Reset so that a command which does not wait leaves Heard as the last wait result.
  lastWaitEnd_ = SpeechWaitEnd::Heard;
  if (command == nullptr) return kMciErrorUnrecognizedCommand;
  const std::optional<MciCommand> parsed = ParseMciCommand(command);
  if (!parsed) return kMciErrorUnrecognizedCommand;

  const std::string key = AliasKey(parsed->alias);
  switch (parsed->verb) {
    case MciCommand::Verb::Open:
      return Open(*parsed);
    case MciCommand::Verb::SetTimeFormatSamples: {
      const auto found = files_.find(key);
      if (found == files_.end()) return kMciErrorInvalidDeviceName;
      found->second.samples = true;
      return 0;
    }
    case MciCommand::Verb::Play:
      return Play(*parsed);
    case MciCommand::Verb::Close:
      // Closing an unknown alias fails; closing the sounding alias also stops its span.
      if (files_.erase(key) == 0) return kMciErrorInvalidDeviceName;
      if (playingAlias_ == key) {
        output_.StopSpan();
        playingAlias_.clear();
      }
      return 0;
  }
  return kMciErrorUnrecognizedCommand;
}

unsigned SpeechCommands::Open(const MciCommand& command) {
  const std::string key = AliasKey(command.alias);
  // The duplicate check comes before the file is opened, so a reused alias never opens anything.
  if (files_.contains(key)) return kMciErrorDuplicateAlias;
  auto opened = output_.OpenWaveFile(command.file);
  const WaveFileError* error = std::get_if<WaveFileError>(&opened);
  if (error != nullptr && *error == WaveFileError::Missing) return kMciErrorFileNotFound;
  // A NotWave error leaves file null, which SpeechFileFault turns into the "is not a PCM wave
  // file" message.
  std::unique_ptr<WaveSource> file =
      error != nullptr ? nullptr : std::move(std::get<std::unique_ptr<WaveSource>>(opened));
  const std::string fault =
      SpeechFileFault(file ? std::optional<WaveLayout>(file->Layout()) : std::nullopt, speechSampleRate_);
  if (!fault.empty()) {
    // Only the first bad file is reported in diagnostics; later ones just return the error number.
    WarnOnce(command.file, fault);
    return kMciErrorInvalidFile;
  }
  files_.emplace(key, OpenFile{std::move(file), false});
  return 0;
}

unsigned SpeechCommands::Play(const MciCommand& command) {
  const std::string key = AliasKey(command.alias);
  const auto found = files_.find(key);
  if (found == files_.end()) return kMciErrorInvalidDeviceName;
  WaveSource& file = *found->second.file;
  const int rate = file.Layout().rate;

  std::optional<int64_t> from = command.from;
  std::optional<int64_t> to = command.to;
  // Until the time format is set to samples, from and to are milliseconds and are converted at the
  // file's rate.
  if (!found->second.samples) {
    from = MsToFrames(command.from, rate);
    to = MsToFrames(command.to, rate);
  }
  // Empty, reversed, overflowing and past-the-end ranges all give the same out-of-range error.
  if (!from || !to || *from >= *to || *to > file.Layout().Frames()) return kMciErrorOutOfRange;

  switch (output_.PlaySpan(file, *from, *to)) {
    case SpanStart::Started:
      break;
    case SpanStart::NoDevice:
      return kMciErrorNoOutputDevice;
    case SpanStart::Unreadable:
      return kMciErrorFileNotFound;
  }
  playingAlias_ = key;
  if (!command.wait) return 0;

  // The span's duration at the tempo: 22050 frames at 22050 Hz and 200 % give 22050 * 1000 * 100 /
  // (22050 * 200) = 500 ms.
  const uint64_t spanMs = static_cast<uint64_t>(*to - *from) * 1000 * 100 /
                         (static_cast<uint64_t>(rate) * static_cast<uint64_t>(tempoPercent_));
  lastWaitEnd_ = output_.WaitForSpan(spanMs + kSpanWaitMarginMs);
  // A wait cut short by a quit request, a lost device or the time limit also silences the span,
  // even though the play still answers 0.
  if (lastWaitEnd_ != SpeechWaitEnd::Heard) output_.StopSpan();
  return 0;
}

void SpeechCommands::WarnOnce(const std::string& file, const std::string& what) {
  // warned_ is never reset, so one warning is printed for the life of this object.
  if (warned_) return;
  warned_ = true;
  diagnostics_ << "pinorama: the speech file " << file << ' ' << what
               << "; the game goes on without speech\n";
}

}  // namespace pinorama::platform::audio
