#include "speech/segment_player.h"

#include <algorithm>

#include "platform/audio/speech_commands.h"

namespace pinorama::speech {

void SegmentPlayer::Select(const Phrase& phrase) {
  SegmentStart.assign(phrase.start);
  SegmentEnd.assign(phrase.end);
}

void SegmentPlayer::Send() {
  // The catalogue's commands are at most 40 characters; anything longer is
  // cut short rather than run past the buffer.
  const size_t length = std::min(MciCommand.size(), MciCommandBuffer.size() - 1);
  std::copy_n(MciCommand.begin(), length, MciCommandBuffer.begin());
  MciCommandBuffer[length] = '\0';
  static_cast<void>(
      platform_.SendSpeechCommand(MciCommandBuffer.data(), MciReplyBuffer.data(), kReplyCapacity));
}

void SegmentPlayer::PlaySegment() {
  // The player has begun to answer: what the phrase would say is known.
  if (console_ != nullptr && console_->Sound.keyCutsSpeech && console_->AnswerPending()) return;
  MciCommand = "open ajj.dat type waveaudio alias meusom";
  Send();
  MciCommand = "set meusom time format samples";
  Send();
  MciCommand = "play meusom from " + SegmentStart + " to " + SegmentEnd + " wait";
  Send();
  const platform::SpeechWaitEnd waitEnd = platform_.LastSpeechWaitEnd();
  MciCommand = "close meusom";
  Send();
  if (waitEnd == platform::SpeechWaitEnd::EndRequested && console_ != nullptr) {
    console_->ActOnEndRequest();
  }
}

}  // namespace pinorama::speech
