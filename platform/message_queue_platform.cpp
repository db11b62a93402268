/*
 * Implements the Windows-style message queue that backends build on. Input arrives through
 * GatherInput and Post. TakeMessage hands out queued messages first, then a posted quit, then a
 * synthesized Paint while any area is invalid. Deliver passes each message to the window
 * procedure, or to DefaultHandling when none is set. Invalidate grows one bounding rectangle,
 * which BeginRepaint hands out and clears. The modifiers of the last message taken from the queue
 * are kept in currentModifiers_, and IsKeyHeld answers from them.
 */
#include "platform/message_queue_platform.h"

#include <algorithm>

namespace pinorama::platform {

void MessageQueuePlatform::SetWindowProcedure(WindowProcedure* procedure) {
  procedure_ = procedure;
}

bool MessageQueuePlatform::TakeMessage(Message& out) {
  // Input that is due now is queued before choosing, so it comes ahead of quit and paint.
  GatherInput();
  if (!queue_.empty()) {
    out = queue_.front().message;
    currentModifiers_ = queue_.front().modifiers;
    queue_.pop_front();
    return true;
  }
  if (quitPosted_) {
    // A posted quit is handed out once.
    quitPosted_ = false;
    out = Message{msg::Quit, static_cast<uint32_t>(quitCode_), 0};
    return true;
  }
  if (!invalid_.Empty()) {
    // Paint is produced again on each call until BeginRepaint clears the invalid area.
    out = Message{msg::Paint, 0, 0};
    return true;
  }
  return false;
}

intptr_t MessageQueuePlatform::Deliver(const Message& message) {
  if (procedure_ != nullptr) return procedure_->HandleMessage(message);
  return DefaultHandling(message);
}

intptr_t MessageQueuePlatform::DefaultHandling(const Message& message) {
  switch (message.message) {
    case msg::SysKeyDown:
      if (message.wParam == vk::F4 && (currentModifiers_ & kModAlt) != 0) {
        // The Close goes to the front, so it is the next message taken, ahead of input queued
        // earlier.
        queue_.push_front(Queued{Message{msg::Close, 0, 0}, currentModifiers_});
      }
      return 0;
    case msg::Close:
      CloseConsoleWindow();
      return 0;
    case msg::Paint:
      // Validating here matters: without it, TakeMessage would keep returning Paint.
      BeginRepaint();
      EndRepaint();
      return 0;
    default:
      return 0;
  }
}

bool MessageQueuePlatform::IsEndRequest(const Message& message, uint8_t modifiers) {
  switch (message.message) {
    case msg::Close:
      return true;
    case msg::SysKeyDown:
      if (message.wParam == vk::F4 && (modifiers & kModAlt) != 0) return true;
      // vk::Cancel ends the program whether it arrives as a normal or a system key-down.
      return message.wParam == vk::Cancel;
    case msg::KeyDown:
      return message.wParam == vk::Cancel;
    default:
      return false;
  }
}

bool MessageQueuePlatform::IsKeyArrival(const Message& message) {
  switch (message.message) {
    // Only key-downs and characters count; key-ups do not.
    case msg::KeyDown:
    case msg::SysKeyDown:
    case msg::Char:
    case msg::SysChar:
      return true;
    default:
      return false;
  }
}

bool MessageQueuePlatform::EndRequestQueued() const {
  // A posted quit counts even though it never sits in queue_.
  if (quitPosted_) return true;
  return std::any_of(queue_.begin(), queue_.end(), [](const Queued& queued) {
    return IsEndRequest(queued.message, queued.modifiers);
  });
}

bool MessageQueuePlatform::KeyArrivalQueued() const {
  return std::any_of(queue_.begin(), queue_.end(),
                     [](const Queued& queued) { return IsKeyArrival(queued.message); });
}

void MessageQueuePlatform::PostQuit(int exitCode) {
  quitPosted_ = true;
  quitCode_ = exitCode;
}

bool MessageQueuePlatform::IsKeyHeld(uint8_t virtualKey) {
  // Only Shift, Ctrl and Alt are known, taken from the last message's modifier bits; any other key
  // reads as not held.
  switch (virtualKey) {
    case vk::Shift: return (currentModifiers_ & kModShift) != 0;
    case vk::Control: return (currentModifiers_ & kModCtrl) != 0;
    case vk::Menu: return (currentModifiers_ & kModAlt) != 0;
    default: return false;
  }
}

void MessageQueuePlatform::Invalidate(const Rect* rect, bool /*erase*/) {
  // A null rect invalidates the whole client area; empty areas add nothing.
  Rect area = rect != nullptr ? *rect : ClientRect();
  if (area.Empty()) return;
  if (invalid_.Empty()) {
    invalid_ = area;
  } else {
    // The union is a bounding box: (0,0,10,10) and (20,5,30,40) give (0,0,30,40).
    invalid_.left = std::min(invalid_.left, area.left);
    invalid_.top = std::min(invalid_.top, area.top);
    invalid_.right = std::max(invalid_.right, area.right);
    invalid_.bottom = std::max(invalid_.bottom, area.bottom);
  }
}

void MessageQueuePlatform::RepaintNow() {
  if (!invalid_.Empty()) Send(Message{msg::Paint, 0, 0});
}

Rect MessageQueuePlatform::BeginRepaint() {
  // Invalid is cleared now, so an Invalidate made while painting schedules a further Paint.
  painting_ = invalid_;
  invalid_ = Rect{};
  return painting_;
}

void MessageQueuePlatform::EndRepaint() {
  PresentPaint();
  painting_ = Rect{};
}

void MessageQueuePlatform::Post(const Message& message, uint8_t modifiers) {
  queue_.push_back(Queued{message, modifiers});
}

MinMaxInfo MessageQueuePlatform::AskSizeLimits(MinMaxInfo proposed) {
  // The procedure may edit proposed through the pointer in lParam, and the edited copy is
  // returned.
  Send(Message{msg::GetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&proposed)});
  return proposed;
}

bool MessageQueuePlatform::SendCreate(std::string& error) {
  // A create result of -1 means the procedure refused the window.
  if (Send(Message{msg::Create, 0, 0}) != -1) return true;
  error = "the window refused to be created";
  return false;
}

bool MessageQueuePlatform::OpenScreenWindow(Point screen, bool& windowOpen,
                                            const std::function<void()>& startBlank,
                                            std::string& error) {
  if (windowOpen) {
    error = "the window already exists";
    return false;
  }
  MinMaxInfo proposed;
  proposed.maxSize = screen;
  proposed.maxTrackSize = screen;
  AskSizeLimits(proposed);
  // windowOpen is set before startBlank and the create message, and cleared again if the create is
  // refused.
  windowOpen = true;
  startBlank();
  if (!SendCreate(error)) {
    windowOpen = false;
    return false;
  }
  return true;
}

bool MessageQueuePlatform::TakeQueuedAfter(size_t keep, Message& out) {
  // Takes the entry at index keep and leaves the first keep in place: with keep 2 and three
  // queued, the third is taken.
  if (queue_.size() <= keep) return false;
  const auto taken = queue_.begin() + static_cast<std::ptrdiff_t>(keep);
  out = taken->message;
  currentModifiers_ = taken->modifiers;
  queue_.erase(taken);
  return true;
}

void MessageQueuePlatform::SendDestroy() {
  Send(Message{msg::Destroy, 0, 0});
  // With the invalid area cleared, no Paint is produced after the window is destroyed.
  invalid_ = Rect{};
}

}  // namespace pinorama::platform
