/*
 * Builds every wait on GatherInput and WaitForEvents: each sleep is followed by GatherInput, and
 * each loop checks its condition again because WaitForEvents may return early.
 */
#include "platform/event_pump.h"

#include <algorithm>

namespace pinorama::platform {
namespace {

int MsUntil(uint64_t deadline, uint64_t now) {
  // Caps the wait at 2^30 ms so that the cast to int stays positive; callers only pass a deadline
  // that is after now.
  return static_cast<int>(std::min<uint64_t>(deadline - now, 1u << 30));
}

}  // namespace

void EventPumpPlatform::WaitForMessage() {
  GatherInput();
  while (!HasMessageReady()) {
    BeforeSleep();
    IdleSoundDevice* device = SoundDevice();
    if (device != nullptr && device->DeviceOpen()) {
      const uint64_t start = MonotonicMs();
      WaitForEvents(kAudioIdleReleaseMs);
      GatherInput();
      // Only a full quiet period releases the device; an early wake without a message keeps it,
      // and once it is released the next pass waits without a limit.
      if (!HasMessageReady() && MonotonicMs() - start >= kAudioIdleReleaseMs) {
        device->ReleaseIdleDevice();
      }
    } else {
      WaitForEvents(kNoTimeLimit);
      GatherInput();
    }
  }
}

void EventPumpPlatform::SleepMs(unsigned milliseconds) {
  BeforeSleep();
  const uint64_t deadline = MonotonicMs() + milliseconds;
  GatherInput();
  for (uint64_t now = MonotonicMs(); now < deadline; now = MonotonicMs()) {
    WaitForEvents(MsUntil(deadline, now));
    GatherInput();
  }
}

SpeechWaitEnd EventPumpPlatform::WaitForPhrase(PhraseInProgress& phrase, uint64_t limitMs) {
  const uint64_t deadline = MonotonicMs() + limitMs;
  for (;;) {
    GatherInput();
    if (EndRequestQueued()) return SpeechWaitEnd::EndRequested;
    if (keysCutSpeech_ && KeyArrivalQueued()) return SpeechWaitEnd::KeyPressed;
    if (const std::optional<SpeechWaitEnd> end = EndOfPhrase(phrase.Progress())) return *end;
    const uint64_t now = MonotonicMs();
    // The deadline is checked after the phrase, so a phrase heard at its limit reports Heard; a
    // limit of 0 still makes one pass of the checks.
    if (now >= deadline) return SpeechWaitEnd::TimedOut;
    WaitForEvents(MsUntil(deadline, now));
  }
}

void EventPumpPlatform::ApplySoundSettings(const SoundSettings& settings) {
  keysCutSpeech_ = settings.keyCutsSpeech;
}

bool EventPumpPlatform::WaitForDismissKey() {
  // Keys typed ahead before the box came stay queued for after it: only a
  // key pressed while it is up takes it away, so that none is dismissed
  // unread.
  GatherInput();
  const size_t typedAhead = QueuedCount();
  for (;;) {
    if (EndRequestQueued()) return false;
    Message message;
    // Messages from position typedAhead on are taken and dropped, unless one is Enter, Space or
    // Escape pressed.
    while (TakeQueuedAfter(typedAhead, message)) {
      const bool key = message.message == msg::KeyDown || message.message == msg::SysKeyDown;
      if (key && (message.wParam == vk::Return || message.wParam == vk::Space ||
                  message.wParam == vk::Escape)) {
        return true;
      }
    }
    BeforeSleep();
    WaitForEvents(kNoTimeLimit);
    GatherInput();
  }
}

}  // namespace pinorama::platform
