// The Windows pump's sleep: why it ends, for each thing that may end it,
// whether it comes before the sleep or from another thread during it.
#include "platform/win32/message_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/win32/owned_handle.h"

namespace pinorama::platform {
namespace {

using Woken = MessageWait::Woken;

// Takes whatever the thread's queue holds, so that each case starts empty.
void EmptyQueue() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(MessageWait, EndsForInputTheWakeOrThePhrasesEndAndSaysWhich) {
  const DWORD thread = ::GetCurrentThreadId();
  struct Case {
    const char* name;
    std::function<void(MessageWait&, HANDLE phraseEnd)> cause;
    Woken expected;
  };
  const Case cases[] = {
      {"a message posted to the thread", [thread](MessageWait&, HANDLE) { ::PostThreadMessageW(thread, WM_USER, 0, 0); },
       Woken::Input},
      {"the wake, set by a sound driver's thread", [](MessageWait& wait, HANDLE) { wait.Wake(); }, Woken::Wake},
      {"the phrase's own end", [](MessageWait&, HANDLE phraseEnd) { ::SetEvent(phraseEnd); }, Woken::PhraseEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyQueue();
    MessageWait wait;
    OwnedHandle phraseEnd(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_NE(phraseEnd.Get(), nullptr);
    {
      SCOPED_TRACE("already there before the sleep");
      c.cause(wait, phraseEnd.Get());
      EXPECT_EQ(wait.Wait(60000, phraseEnd.Get()), c.expected);
    }
    EmptyQueue();
    ::ResetEvent(phraseEnd.Get());
    {
      SCOPED_TRACE("arriving during the sleep");
      std::thread cause([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        c.cause(wait, phraseEnd.Get());
      });
      // A limit far beyond the cause, so that a sleep it does not end
      // fails as TimedOut rather than hanging the test.
      EXPECT_EQ(wait.Wait(60000, phraseEnd.Get()), c.expected);
      cause.join();
    }
  }
  EmptyQueue();
}

TEST(MessageWait, WithNothingToEndItTheLimitDoes) {
  EmptyQueue();
  MessageWait wait;
  EXPECT_EQ(wait.Wait(20), Woken::TimedOut);
  // The wake is spent by the sleep it ended.
  wait.Wake();
  EXPECT_EQ(wait.Wait(20), Woken::Wake);
  EXPECT_EQ(wait.Wait(20), Woken::TimedOut);
}

}  // namespace
}  // namespace pinorama::platform
