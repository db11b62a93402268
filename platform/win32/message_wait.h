// The Windows backend's sleep for the event pump: until the thread's
// message queue has input (a key, a close, the multimedia device's
// notification, a message sent by another thread), the pump's wake is set,
// a phrase's own end event is signalled, or a time passes.
#pragma once

#include "platform/win32/windows_api.h"

#include "platform/event_pump.h"
#include "platform/win32/owned_handle.h"

namespace pinorama::platform {

class MessageWait final : public PumpWake {
 public:
  enum class Woken { Input, Wake, PhraseEnd, TimedOut };

  MessageWait();
  // Sets the wake (an auto-reset event): safe from any thread.
  void Wake() override;
  // timeoutMs < 0: no limit.  phraseEnd may be nullptr.  Input already in
  // the queue, taken or not, ends the wait at once.
  Woken Wait(int timeoutMs, HANDLE phraseEnd = nullptr);

 private:
  OwnedHandle wake_;
};

}  // namespace pinorama::platform
