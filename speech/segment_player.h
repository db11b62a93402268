// spik: plays one span of the speech file ajj.dat through the platform's
// multimedia command strings, and returns once the span has been heard; or,
// where the player chose their own voice, has the phrase's words said by
// their speech service.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/platform.h"
#include "speech/phrases.h"

namespace pinorama::speech {

class SegmentPlayer {
 public:
  static constexpr size_t kBufferSize = 152;
  static constexpr unsigned kReplyCapacity = 80;

  // With a console, a phrase cut short by a request to end the program
  // (the window closed, Alt+F4, Ctrl+Break) has the console act on it at
  // once instead of after the phrase; and when the player has asked keys to
  // cut speech short (INTERROMPER), a phrase gives way to the player's keys.
  explicit SegmentPlayer(platform::Platform& platform, console::Console* console = nullptr)
      : platform_(platform), console_(console) {}

  // Opens the file, plays SegmentStart..SegmentEnd and closes it again.  The
  // platform's answers are not looked at: without the file or a device the
  // span is silent and the call returns at once.  When the wait was cut
  // short by a request to end, the console acts on it (which ends the
  // program).  When keys cut speech short, nothing is sent while the player
  // has begun to answer (a key queued or a chord held): the phrase is
  // skipped, and the platform ends a phrase that is playing when a key
  // arrives.
  void PlaySegment();

  // Assigns the phrase's pair without playing it.
  void Select(const Phrase& phrase);
  // Whether phrases go to the player's own speech service as text (the
  // settings ask for it, and the service has not been found missing).
  bool SaysText() const;
  // Says the text through the player's speech service, skipped, cut and
  // waited for as a span is.  False when the service is not there to say
  // it (from then on every phrase is played from the speech file).
  bool SayText(std::string_view text);
  void Play(const Phrase& phrase) {
    Select(phrase);
    PlaySegment();
  }

  // Sample numbers as decimal text; kept until the next assignment.
  std::string SegmentStart;
  std::string SegmentEnd;
  std::string MciCommand;
  std::array<char, kBufferSize> MciCommandBuffer{};
  std::array<char, kBufferSize> MciReplyBuffer{};

 private:
  void Send();
  // The player has begun to answer: what the phrase would say is known.
  bool AnswerPending() const;

  platform::Platform& platform_;
  console::Console* console_;
  Phrase selected_{};
  bool serviceMissing_ = false;
};

}  // namespace pinorama::speech
