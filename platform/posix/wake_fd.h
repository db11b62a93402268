// The pump's wake on Linux: an eventfd that any thread (the sound driver's,
// a speech service's) or a signal handler makes readable, and that the
// backend's wait polls beside its own input.
#pragma once

#include "platform/event_pump.h"

namespace pinorama::platform {

class WakeFd final : public PumpWake {
 public:
  WakeFd();
  ~WakeFd();
  WakeFd(const WakeFd&) = delete;
  WakeFd& operator=(const WakeFd&) = delete;

  // False when the system gave no descriptor: waits then end only by
  // input or time.
  bool Ok() const { return fd_ >= 0; }
  // Readable once Wake has been called, until Drain.
  int Fd() const { return fd_; }
  void Wake() override;
  // Empties it, so that the next poll sleeps again.
  void Drain();

 private:
  int fd_ = -1;
};

}  // namespace pinorama::platform
