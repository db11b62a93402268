// Speech spans and looping tones on one SDL audio device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace pinorama::platform {

class SdlAudio {
 public:
  // wakeEventType: an SDL event type (from SDL_RegisterEvents) that the
  // audio side pushes when a speech span has been heard to its end, so that
  // the platform's wait can sleep in SDL_WaitEvent.
  // searchDirs: where "open <file>" looks for a relative file name, in order.
  SdlAudio(uint32_t wakeEventType, std::vector<std::filesystem::path> searchDirs);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Runs one command of the speech command language.  For a successful
  // "play ... wait" the span has been started and *waitRequested is set:
  // the caller then sleeps until SpeechPlaying() is false.
  unsigned SendCommand(const char* command, char* reply, unsigned replyCapacity,
                       bool* waitRequested);
  bool SpeechPlaying() const;
  // sndPlaySound semantics: a RIFF/WAVE image in memory, looping with
  // kSndLoop; nullptr stops.  The caller keeps the buffer alive.
  bool PlayWaveImage(const uint8_t* wave, unsigned flags);

  // A paused SDL device still wakes its thread every period.  When nothing
  // has sounded for a while the platform closes it; the next sound opens it
  // again.  DeviceOpen tells whether there is one to close.
  bool DeviceOpen() const;
  void ReleaseIdleDevice();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pinorama::platform
