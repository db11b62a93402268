/*
 * Puts the pump to sleep on up to two handles plus the thread's message queue: the pump's own
 * auto-reset wake event, so each Wake ends one wait, and an optional phrase end event. The result
 * says which of them, or the timeout, ended the wait.
 */
#include "platform/win32/message_wait.h"

#include <algorithm>

namespace pinorama::platform {
namespace {

constexpr DWORD kFailedWaitMs = 50;

}  // namespace

MessageWait::MessageWait() : wake_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

void MessageWait::Wake() {
  if (wake_.Get() != nullptr) ::SetEvent(wake_.Get());
}

MessageWait::Woken MessageWait::Wait(int timeoutMs, HANDLE phraseEnd) {
  HANDLE handles[2];
  DWORD count = 0;
  if (wake_.Get() != nullptr) handles[count++] = wake_.Get();
  // phraseIndex is taken before the phrase handle is added, so it is 1 when the wake event exists
  // and 0 when it does not.
  const DWORD phraseIndex = count;
  if (phraseEnd != nullptr) handles[count++] = phraseEnd;
  const DWORD timeout = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
  const DWORD woken = ::MsgWaitForMultipleObjectsEx(count, count > 0 ? handles : nullptr, timeout,
                                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (woken == WAIT_TIMEOUT) return Woken::TimedOut;
  // The system reports queued input as the index just past the last handle; with both handles
  // given, that is WAIT_OBJECT_0 + 2.
  if (woken == WAIT_OBJECT_0 + count) return Woken::Input;
  if (phraseEnd != nullptr && woken == WAIT_OBJECT_0 + phraseIndex) return Woken::PhraseEnd;
  if (woken < WAIT_OBJECT_0 + count) return Woken::Wake;
  // WAIT_FAILED (a phrase's event closed under it): a short sleep instead,
  // so that the pump looks at everything again without spinning.
  ::Sleep(timeout == INFINITE ? kFailedWaitMs : std::min<DWORD>(timeout, kFailedWaitMs));
  return Woken::TimedOut;
}

}  // namespace pinorama::platform
