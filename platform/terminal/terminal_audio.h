// The window's audio (speech spans and looping tones on one SDL audio
// device) for a program with no window: SDL's audio and event subsystems
// only, and a pipe that becomes readable when a spoken span has been heard,
// so that the terminal's wait can poll it beside the keyboard.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_audio.h"

namespace pinorama::platform {

class TerminalAudio {
 public:
  // sink: where the platform waits while a phrase plays (see SdlEventSink).
  TerminalAudio(std::vector<std::filesystem::path> searchDirs, SdlEventSink* sink);
  ~TerminalAudio();
  TerminalAudio(const TerminalAudio&) = delete;
  TerminalAudio& operator=(const TerminalAudio&) = delete;

  SdlAudio& Audio() { return *audio_; }
  // Readable after a span has been heard; -1 when there is no such pipe
  // (the waits then look again every little while).
  int WakeFd() const { return readFd_; }
  // Empties the wake pipe.
  void TakeWakes();
  // Empties the wake pipe and takes SDL's events: a removed device is let
  // go (the next sound opens another), the rest is dropped.
  void TakeEvents();

 private:
  static int WatchEvents(void* self, ::SDL_Event* event);

  int readFd_ = -1;
  int writeFd_ = -1;
  bool events_ = false;
  uint32_t wakeType_ = 0;
  std::unique_ptr<SdlAudio> audio_;  // last: gone before the rest
};

}  // namespace pinorama::platform
