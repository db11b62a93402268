// The SDL platform's events: SDL events translated into window messages, and
// the pump's wait for them.
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/sdl/display_loss.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace pinorama::platform {

void SdlPlatform::WaitForEvents(int timeoutMs) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
    Translate(event);
    return;
  }
  // A wait without a limit ends only by an event; a timed one that fails
  // with the event system gone is not the end of the time either.  Waiting
  // again would fail at once, for ever.
  if (timeoutMs == kNoTimeLimit || SDL_WasInit(SDL_INIT_EVENTS) == 0) EndForLostDisplay();
}

void SdlPlatform::ApplySoundSettings(const SoundSettings& settings) {
  EventPumpPlatform::ApplySoundSettings(settings);
  audio_.ApplySettings(settings);
}

unsigned SdlPlatform::SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) {
  // The screen of a phrase is shown before it is spoken.  Input that
  // arrives while it plays is queued for later; nothing is dispatched.
  PresentIfNeeded();
  return audio_.SendCommand(command, reply, replyCapacity);
}

std::optional<SpeechWaitEnd> SdlPlatform::SayPhraseText(std::string_view text) {
  PresentIfNeeded();
  return audio_.SayText(text);
}

// Takes every pending SDL event into the message queue.
void SdlPlatform::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Translate(event);
  FlushMotion();
}

void SdlPlatform::PostMessage(const Message& message, uint8_t modifiers) {
  FlushMotion();
  Post(message, modifiers);
}

// Mouse moves are merged, as Windows keeps only the latest one queued.
void SdlPlatform::FlushMotion() {
  if (pendingMotion_) {
    Post(pendingMotion_->message, pendingMotion_->modifiers);
    pendingMotion_.reset();
  }
}

intptr_t SdlPlatform::PointParam(int x, int y) const {
  const int cx = res_ ? std::clamp(x, 0, std::max(0, res_->width - 1)) : std::max(0, x);
  const int cy = res_ ? std::clamp(y, 0, std::max(0, res_->height - 1)) : std::max(0, y);
  return MakePointParam(cx, cy);
}

uint32_t SdlPlatform::MouseKeys(uint32_t buttons, uint16_t mods) {
  uint32_t keys = 0;
  if ((buttons & SDL_BUTTON_LMASK) != 0) keys |= mk::LeftButton;
  if ((buttons & SDL_BUTTON_RMASK) != 0) keys |= mk::RightButton;
  if ((mods & KMOD_SHIFT) != 0) keys |= mk::Shift;
  if ((mods & KMOD_CTRL) != 0) keys |= mk::Control;
  return keys;
}

void SdlPlatform::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.type == SDL_KEYDOWN) lastKeyDownMods_ = event.key.keysym.mod;
      for (const TranslatedMessage& m : TranslateKeyEvent(event.key)) {
        PostMessage(m.message, m.modifiers);
      }
      break;
    case SDL_TEXTINPUT:
      for (const TranslatedMessage& m : TranslateTextInput(event.text.text, lastKeyDownMods_)) {
        PostMessage(m.message, m.modifiers);
      }
      break;
    case SDL_MOUSEMOTION: {
      if (!res_ || event.motion.windowID != windowId_) break;
      const auto mods = static_cast<uint16_t>(SDL_GetModState());
      pendingMotion_ = TranslatedMessage{
          Message{msg::MouseMove, MouseKeys(event.motion.state, mods),
                  PointParam(event.motion.x, event.motion.y)},
          ModifierBits(mods)};
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!res_ || event.button.windowID != windowId_ || event.button.button != SDL_BUTTON_RIGHT) {
        break;
      }
      const auto mods = static_cast<uint16_t>(SDL_GetModState());
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
      PostMessage(Message{down ? msg::RightButtonDown : msg::RightButtonUp,
                          MouseKeys(buttons, mods), PointParam(event.button.x, event.button.y)},
                  ModifierBits(mods));
      break;
    }
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    case SDL_QUIT:
      PostMessage(Message{msg::Close, 0, 0}, 0);
      break;
    default:
      break;  // the pump's wake, a lost audio device (the audio sees it), and the rest
  }
}

void SdlPlatform::TranslateWindowEvent(const SDL_WindowEvent& event) {
  if (!res_ || event.windowID != windowId_) return;
  const uint8_t mods = ModifierBits(static_cast<uint16_t>(SDL_GetModState()));
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // X lets any size through when no window manager holds the limits.
      const int w = std::clamp(event.data1, minSize_.x, maxSize_.x);
      const int h = std::clamp(event.data2, minSize_.y, maxSize_.y);
      if (w != event.data1 || h != event.data2) SDL_SetWindowSize(res_->window.get(), w, h);
      showWhole_ = true;
      Present();
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      showWhole_ = true;
      Present();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!focused_) {
        focused_ = true;
        PostMessage(Message{msg::SetFocus, 0, 0}, mods);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focused_) {
        focused_ = false;
        PostMessage(Message{msg::KillFocus, 0, 0}, mods);
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      PostMessage(Message{msg::Close, 0, 0}, mods);
      break;
    default:
      break;
  }
}

}  // namespace pinorama::platform
