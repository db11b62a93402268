// The speech command language (open, set ... time format samples, play ...
// from ... to ... [wait], close), run over a backend's AudioOutput.  Written
// once here for every backend whose system has no such language of its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/audio/audio_output.h"
#include "platform/audio/mci_command.h"
#include "platform/audio/speech_rate.h"

namespace pinorama::platform::audio {

// A wait for a span ends at the latest this long after the span's own
// length, whatever the device says.
inline constexpr uint64_t kSpanWaitMarginMs = 1000;

// Why a file found by the speech file's name cannot be the speech file
// (layout: its layout, nullopt when it is no PCM wave file at all), worded to
// follow the file's name; empty when it can.  The one rule every backend
// checks the file with.
std::string SpeechFileFault(const std::optional<WaveLayout>& layout,
                            int speechSampleRate = kSpeechFileSampleRate);

class SpeechCommands {
 public:
  // A file that is not speech is refused at "open" and named once on
  // `diagnostics`.
  SpeechCommands(AudioOutput& output, std::ostream& diagnostics,
                 int speechSampleRate = kSpeechFileSampleRate);

  // One command; the reply is always empty (terminated when there is
  // room).  0 or an error number.
  unsigned Run(const char* command, char* reply, unsigned replyCapacity);
  // The tempo (percent) the output plays spans at, so that a wait allows
  // for the stretched length.
  void SetSpeechTempo(int percent) { tempoPercent_ = percent > 0 ? percent : 100; }
  // Why the last "play ... wait" returned (Heard when it played nothing).
  SpeechWaitEnd LastWaitEnd() const { return lastWaitEnd_; }

 private:
  struct OpenFile {
    std::unique_ptr<WaveSource> file;
    bool samples = false;  // positions count samples; milliseconds until set
  };

  unsigned Open(const MciCommand& command);
  unsigned Play(const MciCommand& command);
  void WarnOnce(const std::string& file, const std::string& what);

  AudioOutput& output_;
  std::ostream& diagnostics_;
  const int speechSampleRate_;
  std::map<std::string, OpenFile> files_;  // by lower-case alias
  std::string playingAlias_;              // whose span was started last
  SpeechWaitEnd lastWaitEnd_ = SpeechWaitEnd::Heard;
  bool warned_ = false;
  int tempoPercent_ = 100;
};

}  // namespace pinorama::platform::audio
