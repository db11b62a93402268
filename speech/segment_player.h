// spik: plays one span of the speech file ajj.dat through the platform's
// multimedia command strings, and returns once the span has been heard.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"
#include "speech/phrases.h"

namespace pinorama::speech {

class SegmentPlayer {
 public:
  static constexpr size_t kBufferSize = 152;
  static constexpr unsigned kReplyCapacity = 80;

  explicit SegmentPlayer(platform::Platform& platform) : platform_(platform) {}

  // Opens the file, plays SegmentStart..SegmentEnd and closes it again.  The
  // platform's answers are not looked at: without the file or a device the
  // span is silent and the call returns at once.
  void PlaySegment();

  // Assigns the phrase's pair without playing it.
  void Select(const Phrase& phrase);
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

  platform::Platform& platform_;
};

}  // namespace pinorama::speech
