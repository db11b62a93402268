// The SDL platform's events: SDL events translated into window messages, and
// the waits that take them in (for a message, a sleep, a spoken phrase).
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/sdl/display_loss.h"
#include "platform/sdl/sdl_platform_impl.h"

namespace pinorama::platform {
namespace {

// A wait for a key longer than this lets the audio device go, so that a
// waiting game costs no CPU; answering sooner keeps the next tone prompt.
constexpr int kAudioIdleReleaseMs = 1000;

}  // namespace

void SdlPlatform::WaitForMessage() {
  PumpEvents();
  while (!HasMessageReady()) {
    PresentIfNeeded();
    SDL_Event event;
    if (audio_.DeviceOpen()) {
      if (SDL_WaitEventTimeout(&event, kAudioIdleReleaseMs) == 0) {
        audio_.ReleaseIdleDevice();
        continue;
      }
    } else if (SDL_WaitEvent(&event) == 0) {
      // The event system is gone: waiting again would fail at once, for ever.
      EndForLostDisplay();
    }
    Translate(event);
    PumpEvents();
  }
}

void SdlPlatform::ApplySoundSettings(const SoundSettings& settings) {
  audio_.ApplySettings(settings);
}

unsigned SdlPlatform::SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) {
  // The screen of a phrase is shown before it is spoken.  Input that
  // arrives while it plays is queued for later (TakeEvent); nothing is
  // dispatched.
  PresentIfNeeded();
  return audio_.SendCommand(command, reply, replyCapacity);
}

std::optional<SpeechWaitEnd> SdlPlatform::SayPhraseText(std::string_view text) {
  PresentIfNeeded();
  return audio_.SayText(text);
}

void SdlPlatform::TakeEvent(const SDL_Event& event) {
  Translate(event);
  FlushMotion();
}

bool SdlPlatform::EndRequested() {
  // Events already waiting, as a signal turned into SDL_QUIT, count too.
  PumpEvents();
  return EndRequestQueued();
}

bool SdlPlatform::KeyArrived() {
  PumpEvents();
  return KeyArrivalQueued();
}

void SdlPlatform::SleepMs(unsigned milliseconds) {
  PresentIfNeeded();
  const uint64_t deadline = SDL_GetTicks64() + milliseconds;
  PumpEvents();
  for (;;) {
    const uint64_t now = SDL_GetTicks64();
    if (now >= deadline) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) != 0) {
      Translate(event);
    } else if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
      EndForLostDisplay();  // a failed wait, not the end of the time
    }
  }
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
    case SDL_AUDIODEVICEREMOVED:
      audio_.DeviceRemoved(event.adevice);
      break;
    default:
      break;  // the audio side's wake-up, and everything else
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
