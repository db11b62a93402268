// The pump's side of a sound driver, for the driver's own tests: the phrase
// wait sleeps until the driver wakes it or the limit passes, and never
// looks at the phrase otherwise, so a wake the driver forgets shows as
// TimedOut.  A test can end the wait for a reason of its own, as a request
// to end or a key would.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/event_pump.h"

namespace pinorama::platform::testing {

class SleepingPump final : public PhraseWaiter, public PumpWake {
 public:
  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    changed_.notify_all();
  }

  // Ends the wait in progress (or the next one) with reason.
  void EndWaitFor(SpeechWaitEnd reason) {
    {
      std::lock_guard lock(mutex_);
      endFor_ = reason;
    }
    changed_.notify_all();
  }

  // How many phrase waits have begun.
  int Waits() {
    std::lock_guard lock(mutex_);
    return waits_;
  }

  SpeechWaitEnd WaitForPhrase(PhraseInProgress& phrase, uint64_t limitMs) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    std::unique_lock lock(mutex_);
    ++waits_;
    for (;;) {
      if (endFor_) return *std::exchange(endFor_, std::nullopt);
      if (const std::optional<SpeechWaitEnd> end = EndOfPhrase(phrase.Progress())) return *end;
      if (!changed_.wait_until(lock, deadline, [this] { return woken_ || endFor_; })) {
        return SpeechWaitEnd::TimedOut;
      }
      woken_ = false;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
  int waits_ = 0;
  std::optional<SpeechWaitEnd> endFor_;
};

}  // namespace pinorama::platform::testing
