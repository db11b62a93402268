// The sound driver of the Linux front ends (the window and the terminal):
// speech spans, looping tones and the system's beep on one SDL audio device,
// with the speech command language run over it.  SDL's audio alone: no
// window, font or display library.
//
// Implements: SendSpeechCommand, PlayWaveImage, LastSpeechWaitEnd,
//   SayPhraseText, Beep and the sound settings, for the platform that owns it.
// From the pump / shared pieces: the phrase wait (the owner's
//   PhraseWaiter), the idle release (IdleSoundDevice, asked by the pump),
//   the command language (SpeechCommands) and the mixer.
// Cannot: keep a lost device: the callback, which SDL runs on after the
//   loss, wakes the pump, the phrase's wait ends DeviceLost and the next
//   sound opens another.  Without any device every sound is silent and
//   immediate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/event_pump.h"
#include "platform/platform.h"

namespace pinorama::platform {

class SdlAudio final : public IdleSoundDevice {
 public:
  // waiter: where a phrase is waited for ("play ... wait", a spoken text);
  // input that arrives meanwhile is its business.
  // wake: signalled (from the audio thread, or the speech service's) when a
  // phrase has been heard to its end or its device has gone.
  // searchDirs: where "open <file>" looks for a relative file name, in order.
  SdlAudio(PhraseWaiter& waiter, PumpWake& wake, std::vector<std::filesystem::path> searchDirs);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Runs one command of the speech command language; "play ... wait"
  // returns when the span has been heard or the wait had to end
  // (LastWaitEnd).
  unsigned SendCommand(const char* command, char* reply, unsigned replyCapacity);
  SpeechWaitEnd LastWaitEnd() const;
  // With the settings' screenReaderVoice: says the phrase's text through
  // the player's speech service and waits for it as for a span (a request
  // to end, a key when keys cut speech, the limit for its length: the
  // phrase is cancelled).  nullopt when there is no service to say it (the
  // setting is off, or the service is missing, which is said once on
  // standard error): the phrase is the speech file's to play.
  std::optional<SpeechWaitEnd> SayText(std::string_view text);
  bool SpeechPlaying() const;
  // The player's sound settings: the speech tempo and the volumes are kept
  // for every device opened from now on.  (Whether keys cut speech is the
  // waiter's to know.)
  void ApplySettings(const SoundSettings& settings);
  // sndPlaySound semantics: a RIFF/WAVE image in memory, looping with
  // kSndLoop; nullptr stops.  The caller keeps the buffer alive.
  bool PlayWaveImage(const uint8_t* wave, unsigned flags);
  // The system's short default beep, over whatever plays; returns at once.
  // A beep asked for while one sounds is that one: beeps never queue up.
  void Beep();

  // IdleSoundDevice: a paused SDL device still wakes its thread every
  // period.  When nothing has sounded for a while the pump closes it; the
  // next sound opens it again.
  bool DeviceOpen() const override;
  void ReleaseIdleDevice() override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pinorama::platform
