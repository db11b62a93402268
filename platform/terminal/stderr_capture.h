// Standard error kept aside while the game's screen is up.  Whatever is
// written there meanwhile (our own lines, and libraries' such as ALSA's
// when there is no sound card) would land across the screen, which is what
// a screen reader then reads; it goes to a file in memory instead, and to
// the real standard error, in order, once the terminal is given back.
#pragma once

#include <sys/types.h>

namespace pinorama::platform {

// What is kept at most; past it, writes to standard error fail, and a line
// says so once the terminal is given back.
inline constexpr off_t kStderrKeptLimit = off_t{1} << 20;

class StderrCapture {
 public:
  // Keeps standard error aside when it is a terminal; elsewhere (a file, a
  // pipe) nothing that goes there reaches the screen, and it is left alone.
  StderrCapture();
  // Puts standard error back and writes there what was kept.
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // What the destructor does, once for the process, with calls that are
  // safe in a signal handler: for an end that runs no destructor.
  static void GiveBack();

 private:
  bool active_ = false;
};

}  // namespace pinorama::platform
