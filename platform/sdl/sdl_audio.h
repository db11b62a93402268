// Speech spans, looping tones and the system's beep on one SDL audio device,
// with the speech command language run over it.
#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace pinorama::platform {

// Where the events that arrive while a phrase plays go: the platform turns
// them into queued messages and says whether a request to end is among them.
class SdlEventSink {
 public:
  virtual void TakeEvent(const SDL_Event& event) = 0;
  virtual bool EndRequested() = 0;
  // Whether a key has arrived (the events so far taken in first); only
  // asked when keys cut speech.
  virtual bool KeyArrived() { return false; }
  // Sleeps until an SDL event (true, in event), other input, or timeoutMs.
  // A platform whose input is not SDL's (a terminal) waits on its own and
  // hands over the SDL events that came meanwhile.
  virtual bool WaitEvent(SDL_Event& event, int timeoutMs) {
    return SDL_WaitEventTimeout(&event, timeoutMs) != 0;
  }

 protected:
  ~SdlEventSink() = default;
};

class SdlAudio {
 public:
  // wakeEventType: an SDL event type (from SDL_RegisterEvents) that the
  // audio side pushes when a speech span has been heard to its end, so that
  // the wait can sleep in SDL_WaitEvent.
  // searchDirs: where "open <file>" looks for a relative file name, in order.
  // sink: takes every other event during a phrase; nullptr drops them.
  SdlAudio(uint32_t wakeEventType, std::vector<std::filesystem::path> searchDirs,
           SdlEventSink* sink = nullptr);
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
  // for every device opened from now on; with keyCutsSpeech a phrase's
  // wait ends when the sink reports a key (SpeechWaitEnd::KeyPressed).
  void ApplySettings(const SoundSettings& settings);
  // sndPlaySound semantics: a RIFF/WAVE image in memory, looping with
  // kSndLoop; nullptr stops.  The caller keeps the buffer alive.
  bool PlayWaveImage(const uint8_t* wave, unsigned flags);
  // The system's short default beep, over whatever plays; returns at once.
  // A beep asked for while one sounds is that one: beeps never queue up.
  void Beep();

  // A paused SDL device still wakes its thread every period.  When nothing
  // has sounded for a while the platform closes it; the next sound opens it
  // again.  DeviceOpen tells whether there is one to close.
  bool DeviceOpen() const;
  // The open device's id (0 when none), as its SDL events name it.
  uint32_t DeviceId() const;
  void ReleaseIdleDevice();
  // An SDL_AUDIODEVICEREMOVED event: if it is this device, what it played
  // is dropped and the device let go; the next sound opens one again.
  void DeviceRemoved(const SDL_AudioDeviceEvent& event);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pinorama::platform
