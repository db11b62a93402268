// The browser platform's input and its one wait: the page queues its events
// and the program takes them here; the program sleeps in the page's promise.
#include <cstring>
#include <string_view>

#include "platform/web/page_keys.h"
#include "platform/web/web_platform_impl.h"

namespace pinorama::platform {
namespace {

// A string the page wrote into a fixed field, cut to fit and terminated.
std::string_view Field(const char (&text)[32]) { return std::string_view(text, strnlen(text, 32)); }

}  // namespace

void WebPlatform::GatherInput() {
  ::PageInput input{};
  while (pinorama_page_next_input(&input) != 0) {
    const auto modifiers = static_cast<uint8_t>(input.modifiers & (kModShift | kModCtrl | kModAlt));
    const intptr_t point = MakePointParam(input.x, input.y);
    switch (input.kind) {
      case kPageKeyDown:
      case kPageKeyUp:
        PostKey(input);
        break;
      case kPageMouseMove:
        Post(Message{msg::MouseMove, 0, point}, modifiers);
        break;
      case kPageRightDown:
        Post(Message{msg::RightButtonDown, mk::RightButton, point}, modifiers);
        break;
      case kPageRightUp:
        Post(Message{msg::RightButtonUp, 0, point}, modifiers);
        break;
      case kPageFocus:
        if (windowOpen_ && !focused_) {
          focused_ = true;
          Post(Message{msg::SetFocus, 0, 0});
        }
        break;
      case kPageBlur:
        if (windowOpen_ && focused_) {
          focused_ = false;
          Post(Message{msg::KillFocus, 0, 0});
        }
        break;
      default:
        break;
    }
  }
}

void WebPlatform::PostKey(const ::PageInput& input) {
  PageKeyEvent event;
  event.code = Field(input.code);
  event.key = Field(input.key);
  event.modifiers = static_cast<uint8_t>(input.modifiers & (kModShift | kModCtrl | kModAlt));
  event.altGraph = input.altGraph != 0;
  event.down = input.kind == kPageKeyDown;
  event.repeat = input.repeat != 0;
  for (const TranslatedMessage& m : TranslatePageKey(event)) Post(m.message, m.modifiers);
}

void WebPlatform::WaitForEvents(int timeoutMs) { pinorama_page_wait(timeoutMs); }

uint64_t WebPlatform::MonotonicMs() { return static_cast<uint64_t>(pinorama_page_now_ms()); }

}  // namespace pinorama::platform
