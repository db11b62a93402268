// The one event pump of every front end.
//
// A backend gives two calls: GatherInput (MessageQueuePlatform: turn what
// has arrived into queued messages) and WaitForEvents (sleep until native
// input arrives, the wake is signalled, or a time passes).  Everything
// that waits is written here once, above those two: WaitForMessage,
// SleepMs, the wait for a spoken phrase with its order of reasons, the
// idle release of the sound device and the error box's wait.
//
// A sound driver or a speech service that finishes on another thread, and a
// signal handler, end the sleep through the backend's PumpWake (a pipe or
// an eventfd on POSIX, an event on Windows, a resolved promise in the
// browser); the headless backend implements WaitForEvents on its virtual
// clock.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/message_queue_platform.h"

namespace pinorama::platform {

// Where a phrase stands, as the sound driver or speech service playing it
// sees it.
enum class PhraseProgress {
  Playing,
  Heard,       // played to its end (or nothing to play)
  DeviceLost,  // the device went away; the next sound opens another
};

// How a phrase wait ends for a phrase no longer playing; nullopt while it
// plays.
constexpr std::optional<SpeechWaitEnd> EndOfPhrase(PhraseProgress progress) {
  switch (progress) {
    case PhraseProgress::Heard:
      return SpeechWaitEnd::Heard;
    case PhraseProgress::DeviceLost:
      return SpeechWaitEnd::DeviceLost;
    case PhraseProgress::Playing:
      break;
  }
  return std::nullopt;
}

// A phrase being spoken, as the pump's phrase wait asks after it.
class PhraseInProgress {
 public:
  virtual PhraseProgress Progress() = 0;

 protected:
  ~PhraseInProgress() = default;
};

// Waits for a phrase to be heard: what the speech command language (and a
// speech service) call while "play ... wait" runs.
class PhraseWaiter {
 public:
  // Returns when the phrase has been heard or the wait must end, and says
  // why; never later than limitMs from now.  Input that arrives meanwhile
  // is queued, never dispatched.  The caller silences the phrase for any
  // answer but Heard.
  virtual SpeechWaitEnd WaitForPhrase(PhraseInProgress& phrase, uint64_t limitMs) = 0;

 protected:
  ~PhraseWaiter() = default;
};

// Ends the pump's sleep early.  Wake is safe from any thread and, on
// POSIX, from a signal handler.
class PumpWake {
 public:
  virtual void Wake() = 0;

 protected:
  ~PumpWake() = default;
};

// A sound device that costs CPU while open (a paused SDL 2 device still
// wakes its thread every period): the pump lets it go when a wait for a key
// has gone a while without sound; the next sound opens it again.
class IdleSoundDevice {
 public:
  virtual bool DeviceOpen() const = 0;
  virtual void ReleaseIdleDevice() = 0;

 protected:
  ~IdleSoundDevice() = default;
};

class EventPumpPlatform : public MessageQueuePlatform, public PhraseWaiter {
 public:
  static constexpr int kNoTimeLimit = -1;
  // A wait for a key longer than this lets the sound device go, so that a
  // waiting game costs no CPU; answering sooner keeps the next tone prompt.
  static constexpr int kAudioIdleReleaseMs = 1000;

  // Not final: a backend (or a test's player built on one) that watches
  // these waits overrides them and calls these.
  void WaitForMessage() override;
  void SleepMs(unsigned milliseconds) override;
  // In this order: a request to end the program (close, Alt+F4, Ctrl+Break,
  // quit), then a key when keys cut speech (ApplySoundSettings), then the
  // phrase heard or its device lost, then limitMs.
  SpeechWaitEnd WaitForPhrase(PhraseInProgress& phrase, uint64_t limitMs) final;
  // Keeps keyCutsSpeech for the phrase wait.  A backend that overrides it to
  // hand the settings to its sound driver calls this too.
  void ApplySoundSettings(const SoundSettings& settings) override;

 protected:
  // Sleeps until native input has arrived, the wake has been signalled, or
  // timeoutMs has passed (kNoTimeLimit: no limit).  Takes nothing into the
  // queue itself: the pump calls GatherInput after it.
  virtual void WaitForEvents(int timeoutMs) = 0;
  // Before every sleep: show what has been drawn.
  virtual void BeforeSleep() {}
  // The device to let go when idle; nullptr when there is none.
  virtual IdleSoundDevice* SoundDevice() { return nullptr; }

  // The error box's wait (for a backend whose box is drawn by itself, not
  // by the system): takes the messages that arrive while the box is up
  // until Enter, Space or Escape is pressed (true), or until a request to
  // end the program is queued (false; it stays queued).  What was queued
  // before the box stays queued, in order.
  bool WaitForDismissKey();

  bool KeysCutSpeech() const { return keysCutSpeech_; }

 private:
  bool keysCutSpeech_ = false;
};

}  // namespace pinorama::platform
