// The terminal platform's input and the pump's wait: keys, signals and the
// pump's wake (a phrase heard, a device gone) all end one poll(); nothing
// runs while the game waits.
#include <poll.h>
#include <signal.h>

#include <array>
#include <chrono>

#include "platform/terminal/terminal_platform_impl.h"

namespace pinorama::platform {

unsigned TerminalPlatform::SendSpeechCommand(const char* command, char* reply,
                                             unsigned replyCapacity) {
  // The screen of a phrase is shown before it is spoken.  Input that
  // arrives while it plays is queued for later; nothing is delivered.
  Present();
  return audio_.SendCommand(command, reply, replyCapacity);
}

std::optional<SpeechWaitEnd> TerminalPlatform::SayPhraseText(std::string_view text) {
  Present();
  return audio_.SayText(text);
}

bool TerminalPlatform::PlayWaveImage(const uint8_t* wave, unsigned flags) {
  return audio_.PlayWaveImage(wave, flags);
}

uint64_t TerminalPlatform::MonotonicMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

void TerminalPlatform::WaitForEvents(int timeoutMs) {
  std::array<pollfd, 3> fds{};
  nfds_t count = 0;
  fds[count++] = pollfd{signals_->Fd(), POLLIN, 0};
  const nfds_t terminal = terminalLost_ ? 0 : count;
  if (!terminalLost_) fds[count++] = pollfd{screen_->InputFd(), POLLIN, 0};
  const nfds_t wake = count;
  if (wake_.Ok()) fds[count++] = pollfd{wake_.Fd(), POLLIN, 0};
  // An interrupted poll is a signal, which the pipe now holds.
  if (poll(fds.data(), count, timeoutMs) <= 0) return;
  // Emptied at once, so that the next wait sleeps again.
  if (wake < count && fds[wake].revents != 0) wake_.Drain();
  if (terminal != 0 && (fds[terminal].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    PostKeys(screen_->ReadKeys());
    LoseTerminal();
  }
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

void TerminalPlatform::TakeSignals() {
  for (const int signal : signals_->Take()) {
    switch (signal) {
      case SIGINT:
        // No terminal sends Ctrl+Break: an interrupt stands for it.
        for (const KeyMessage& m : KeyStrokeMessages(KeyStroke{vk::Cancel, kModCtrl, {}})) {
          Post(m.message, m.modifiers);
        }
        break;
      case SIGHUP:
      case SIGTERM:
        Post(Message{msg::Close, 0, 0});
        break;
      case SIGWINCH:
        // Shown at once, also while a phrase plays.
        screen_->Resized();
        grid_.MarkChanged();
        errorBoxStale_ = true;
        Present();
        break;
      default:
        break;
    }
  }
}

void TerminalPlatform::LoseTerminal() {
  if (terminalLost_) return;
  terminalLost_ = true;
  screen_->Lost();
  Post(Message{msg::Close, 0, 0});
}

}  // namespace pinorama::platform
