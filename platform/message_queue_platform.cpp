#include "platform/message_queue_platform.h"

#include <algorithm>

namespace pinorama::platform {

void MessageQueuePlatform::SetWindowProcedure(WindowProcedure* procedure) {
  procedure_ = procedure;
}

bool MessageQueuePlatform::PeekMessage(Message& out) {
  GatherInput();
  if (!queue_.empty()) {
    out = queue_.front().message;
    currentModifiers_ = queue_.front().modifiers;
    queue_.pop_front();
    return true;
  }
  if (quitPosted_) {
    quitPosted_ = false;
    out = Message{WM_QUIT, static_cast<uint32_t>(quitCode_), 0};
    return true;
  }
  if (!invalid_.Empty()) {
    out = Message{WM_PAINT, 0, 0};
    return true;
  }
  return false;
}

intptr_t MessageQueuePlatform::DispatchMessage(const Message& message) {
  if (procedure_ != nullptr) return procedure_->HandleMessage(message);
  return DefaultWindowProc(message);
}

intptr_t MessageQueuePlatform::DefaultWindowProc(const Message& message) {
  switch (message.message) {
    case WM_SYSKEYDOWN:
      if (message.wParam == vk::F4 && (currentModifiers_ & kModAlt) != 0) {
        queue_.push_front(Queued{Message{WM_CLOSE, 0, 0}, currentModifiers_});
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_PAINT:
      BeginPaint();
      EndPaint();
      return 0;
    default:
      return 0;
  }
}

void MessageQueuePlatform::PostQuitMessage(int exitCode) {
  quitPosted_ = true;
  quitCode_ = exitCode;
}

bool MessageQueuePlatform::IsKeyHeld(uint8_t virtualKey) {
  switch (virtualKey) {
    case vk::Shift: return (currentModifiers_ & kModShift) != 0;
    case vk::Control: return (currentModifiers_ & kModCtrl) != 0;
    case vk::Menu: return (currentModifiers_ & kModAlt) != 0;
    default: return false;
  }
}

void MessageQueuePlatform::InvalidateRect(const Rect* rect, bool /*erase*/) {
  Rect area = rect != nullptr ? *rect : ClientRect();
  if (area.Empty()) return;
  if (invalid_.Empty()) {
    invalid_ = area;
  } else {
    invalid_.left = std::min(invalid_.left, area.left);
    invalid_.top = std::min(invalid_.top, area.top);
    invalid_.right = std::max(invalid_.right, area.right);
    invalid_.bottom = std::max(invalid_.bottom, area.bottom);
  }
}

void MessageQueuePlatform::UpdateWindow() {
  if (!invalid_.Empty()) Send(Message{WM_PAINT, 0, 0});
}

Rect MessageQueuePlatform::BeginPaint() {
  painting_ = invalid_;
  invalid_ = Rect{};
  return painting_;
}

void MessageQueuePlatform::EndPaint() {
  PresentPaint();
  painting_ = Rect{};
}

void MessageQueuePlatform::Post(const Message& message, uint8_t modifiers) {
  queue_.push_back(Queued{message, modifiers});
}

void MessageQueuePlatform::SendDestroy() {
  Send(Message{WM_DESTROY, 0, 0});
  invalid_ = Rect{};
}

}  // namespace pinorama::platform
