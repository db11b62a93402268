// The message handling shared by every backend: a queue of posted messages
// with the modifier state at the time each was produced, the invalid region
// that turns into msg::Paint, dispatch to the window procedure and the default
// window procedure.  A backend derives from it and posts what its native
// events mean.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace pinorama::platform {

class MessageQueuePlatform : public Platform {
 public:
  void SetWindowProcedure(WindowProcedure* procedure) override;
  bool TakeMessage(Message& out) override;
  intptr_t Deliver(const Message& message) override;
  intptr_t DefaultHandling(const Message& message) override;
  void PostQuit(int exitCode) override;
  bool IsKeyHeld(uint8_t virtualKey) override;
  void Invalidate(const Rect* rect, bool erase) override;
  void RepaintNow() override;
  Rect BeginRepaint() override;
  void EndRepaint() override;

  // Queues a message as the platform's input would; modifiers are the
  // kMod* bits held when it was produced.
  void Post(const Message& message, uint8_t modifiers = 0);
  bool HasQueuedMessage() const { return !queue_.empty(); }
  size_t QueuedCount() const { return queue_.size(); }
  bool HasInvalidArea() const { return !invalid_.Empty(); }
  // Whether TakeMessage has something to give: a message, the quit
  // message or a repaint.
  bool HasMessageReady() const { return HasQueuedMessage() || quitPosted_ || HasInvalidArea(); }
  WindowProcedure* Procedure() const { return procedure_; }
  // Whether a request to end the program is queued: a close, the quit
  // message, Alt+F4 or Ctrl+Break.  Waits that hold the messages back (a
  // phrase) end early for it, so that quitting does not wait for them.
  bool EndRequestQueued() const;
  static bool IsEndRequest(const Message& message, uint8_t modifiers);
  // A message that means the player pressed a key (key-down, system
  // key-down or a character): what cuts a phrase short when keys do.
  static bool IsKeyArrival(const Message& message);
  bool KeyArrivalQueued() const;

 protected:
  // Turns whatever input has arrived into posted messages; TakeMessage
  // calls it first.
  virtual void GatherInput() {}
  // Sends a message straight to the procedure (SendMessage).
  intptr_t Send(const Message& message) { return Deliver(message); }
  // Client size, for whole-window invalidation.
  virtual Rect ClientRect() = 0;
  // Called by EndRepaint after the paint request's drawing.
  virtual void PresentPaint() {}
  // The two messages every window's creation sends, in this order: the
  // size limits the backend proposes, as the procedure leaves them
  // (msg::GetMinMaxInfo); then msg::Create, false with the reason in error
  // when the procedure refuses the window.
  MinMaxInfo AskSizeLimits(MinMaxInfo proposed);
  bool SendCreate(std::string& error);
  // The whole opening of a window that is the whole screen (the terminal,
  // the page): refused while one is open; else the screen proposed as the
  // largest size, startBlank run (the backend's fresh, empty grid), and
  // msg::Create.  windowOpen is true while the procedure creates it and
  // stays so only when it agreed.
  bool OpenScreenWindow(Point screen, bool& windowOpen, const std::function<void()>& startBlank,
                        std::string& error);
  // Takes the first queued message behind the first `keep`, which stay
  // queued in their order; false when there is none.
  bool TakeQueuedAfter(size_t keep, Message& out);
  // What CloseConsoleWindow does beyond sending msg::Destroy.
  void SendDestroy();

 private:
  struct Queued {
    Message message;
    uint8_t modifiers;
  };
  std::deque<Queued> queue_;
  WindowProcedure* procedure_ = nullptr;
  uint8_t currentModifiers_ = 0;
  Rect invalid_{};
  Rect painting_{};
  bool quitPosted_ = false;
  int quitCode_ = 0;
};

}  // namespace pinorama::platform
