/*
 * Brings up SDL's event subsystem beside the SdlAudio it owns, and turns each SDL event of one
 * registered type into a byte on a non-blocking pipe, so that a poll on WakeFd wakes when that
 * event is pushed. An event watch, called on the pushing thread, writes the byte. TakeWakes drains
 * the pipe, and TakeEvents also empties SDL's queue, passing device removals to the audio.
 */
#include "platform/terminal/terminal_audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

namespace pinorama::platform {

TerminalAudio::TerminalAudio(std::vector<std::filesystem::path> searchDirs, SdlEventSink* sink) {
  // The terminal's own handlers take SIGINT and SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  int fds[2];
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
    events_ = true;
    wakeType_ = SDL_RegisterEvents(1);
    // SDL_RegisterEvents gives (Uint32)-1 when it has no numbers left; the watch is added only
    // once both the type and the pipe exist, so it never runs without a write end.
    if (wakeType_ != static_cast<uint32_t>(-1) && pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      readFd_ = fds[0];
      writeFd_ = fds[1];
      SDL_AddEventWatch(&TerminalAudio::WatchEvents, this);
    }
  }
  // Without a pipe, the audio is given 0 in place of the registered type.
  audio_ = std::make_unique<SdlAudio>(readFd_ >= 0 ? wakeType_ : 0, std::move(searchDirs), sink);
}

TerminalAudio::~TerminalAudio() {
  // The audio goes first, before the watch is removed and the pipe's ends are closed.
  audio_.reset();
  if (readFd_ >= 0) {
    SDL_DelEventWatch(&TerminalAudio::WatchEvents, this);
    close(readFd_);
    close(writeFd_);
  }
  if (events_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Runs on the audio thread, inside SDL_PushEvent.
int TerminalAudio::WatchEvents(void* self, SDL_Event* event) {
  auto& audio = *static_cast<TerminalAudio*>(self);
  if (event->type == audio.wakeType_) {
    const char byte = 1;
    // The result is ignored: a full non-blocking pipe fails the write but is already readable, so
    // the poll still wakes.
    [[maybe_unused]] const ssize_t n = write(audio.writeFd_, &byte, 1);
  }
  return 0;
}

void TerminalAudio::TakeWakes() {
  if (readFd_ < 0) return;
  char buffer[64];
  // Reads until the pipe is empty or fails; only its readability matters, not how many bytes came.
  while (read(readFd_, buffer, sizeof buffer) > 0) {
  }
}

void TerminalAudio::TakeEvents() {
  TakeWakes();
  if (!events_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_AUDIODEVICEREMOVED) audio_->DeviceRemoved(event.adevice);
  }
}

}  // namespace pinorama::platform
