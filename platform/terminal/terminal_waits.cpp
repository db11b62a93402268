// The terminal platform's input and waits: keys, signals and the end of
// spoken spans all wake one poll(); nothing runs while the game waits.
#include <SDL.h>
#include <poll.h>
#include <signal.h>

#include <array>
#include <cerrno>
#include <chrono>

#include "platform/terminal/terminal_platform_impl.h"

namespace pinorama::platform {
namespace {

// A wait for a key longer than this lets the audio device go, so that a
// waiting game costs no CPU; answering sooner keeps the next tone prompt.
constexpr int kAudioIdleReleaseMs = 1000;

}  // namespace

void TerminalPlatform::WaitForMessage() {
  GatherInput();
  while (!HasMessageReady()) {
    Present();
    const bool audioOpen = audio_.Audio().DeviceOpen();
    if (!WaitForInput(audioOpen ? kAudioIdleReleaseMs : -1) && audioOpen) {
      audio_.Audio().ReleaseIdleDevice();
    }
    audio_.TakeEvents();
    GatherInput();
  }
}

unsigned TerminalPlatform::SendSpeechCommand(const char* command, char* reply,
                                             unsigned replyCapacity) {
  // The screen of a phrase is shown before it is spoken.  Input that
  // arrives while it plays is queued for later; nothing is delivered.
  Present();
  return audio_.Audio().SendCommand(command, reply, replyCapacity);
}

std::optional<SpeechWaitEnd> TerminalPlatform::SayPhraseText(std::string_view text) {
  Present();
  return audio_.Audio().SayText(text);
}

bool TerminalPlatform::EndRequested() {
  GatherInput();
  return EndRequestQueued();
}

bool TerminalPlatform::KeyArrived() {
  GatherInput();
  return KeyArrivalQueued();
}

bool TerminalPlatform::WaitEvent(SDL_Event& event, int timeoutMs) {
  WaitForInput(timeoutMs);
  GatherInput();
  // The span's end and a removed device come as SDL events.
  return SDL_PollEvent(&event) != 0;
}

bool TerminalPlatform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  return audio_.Audio().PlayWaveImage(wave, flags);
}

void TerminalPlatform::SleepMs(unsigned milliseconds) {
  Present();
  const uint64_t deadline = MonotonicMs() + milliseconds;
  GatherInput();
  for (;;) {
    const uint64_t now = MonotonicMs();
    if (now >= deadline) break;
    WaitForInput(static_cast<int>(deadline - now));
    GatherInput();
  }
}

uint64_t TerminalPlatform::MonotonicMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

bool TerminalPlatform::WaitForInput(int timeoutMs) {
  std::array<pollfd, 3> fds{};
  nfds_t count = 0;
  fds[count++] = pollfd{signals_->Fd(), POLLIN, 0};
  const nfds_t terminal = terminalLost_ ? 0 : count;
  if (!terminalLost_) fds[count++] = pollfd{screen_->InputFd(), POLLIN, 0};
  const nfds_t wake = count;
  if (audio_.WakeFd() >= 0) fds[count++] = pollfd{audio_.WakeFd(), POLLIN, 0};
  const int ready = poll(fds.data(), count, timeoutMs);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return false;
  // Emptied at once, so that the next wait sleeps again.
  if (wake < count && fds[wake].revents != 0) audio_.TakeWakes();
  if (terminal != 0 && (fds[terminal].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    PostKeys(screen_->ReadKeys());
    LoseTerminal();
  }
  return true;
}

void TerminalPlatform::GatherInput() {
  TakeSignals();
  if (!terminalLost_) PostKeys(screen_->ReadKeys());
}

void TerminalPlatform::PostKeys(const std::vector<KeyStroke>& strokes) {
  for (const KeyStroke& stroke : strokes) {
    for (const KeyMessage& m : KeyStrokeMessages(stroke)) Post(m.message, m.modifiers);
  }
}

TerminalPlatform::SignalsTaken TerminalPlatform::TakeSignals() {
  SignalsTaken taken;
  for (const int signal : signals_->Take()) {
    switch (signal) {
      case SIGINT:
        // No terminal sends Ctrl+Break: an interrupt stands for it.
        for (const KeyMessage& m : KeyStrokeMessages(KeyStroke{vk::Cancel, kModCtrl, {}})) {
          Post(m.message, m.modifiers);
        }
        taken.ending = true;
        break;
      case SIGHUP:
      case SIGTERM:
        Post(Message{msg::Close, 0, 0});
        taken.ending = true;
        break;
      case SIGWINCH:
        // Shown at once, also while a phrase plays.
        screen_->Resized();
        grid_.MarkChanged();
        Present();
        taken.resized = true;
        break;
      default:
        break;
    }
  }
  return taken;
}

void TerminalPlatform::LoseTerminal() {
  if (terminalLost_) return;
  terminalLost_ = true;
  screen_->Lost();
  Post(Message{msg::Close, 0, 0});
}

}  // namespace pinorama::platform
