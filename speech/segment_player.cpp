/*
 * Plays a phrase either as text through the player's speech service or as a span of ajj.dat
 * through multimedia command strings. Select stores the phrase and its sample text; PlaySegment
 * first tries the text route and falls back to the file when there is no text or the service is
 * missing, which SayText records for the rest of the run.
 */
#include "speech/segment_player.h"

#include <algorithm>
#include <optional>

#include "platform/audio/speech_commands.h"
#include "speech/phrase_texts.h"

namespace pinorama::speech {

void SegmentPlayer::Select(const Phrase& phrase) {
  selected_ = phrase;
  SegmentStart.assign(phrase.start);
  SegmentEnd.assign(phrase.end);
}

bool SegmentPlayer::AnswerPending() const {
  return console_ != nullptr && console_->Sound.keyCutsSpeech && console_->AnswerPending();
}

bool SegmentPlayer::SaysText() const {
  return console_ != nullptr && console_->Sound.screenReaderVoice && !serviceMissing_;
}

bool SegmentPlayer::SayText(std::string_view text) {
  if (!SaysText()) return false;
  // A pending answer counts as said, so the caller does not fall back to the file.
  if (AnswerPending()) return true;
  const std::optional<platform::SpeechWaitEnd> waitEnd = platform_.SayPhraseText(text);
  if (!waitEnd) {
    serviceMissing_ = true;
    return false;
  }
  if (*waitEnd == platform::SpeechWaitEnd::EndRequested) console_->ActOnEndRequest();
  return true;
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
  if (AnswerPending()) return;
  if (SaysText()) {
    const std::string text = PhraseText(selected_);
    // Empty text or a missing service falls through to the file.
    if (!text.empty() && SayText(text)) return;
  }
  MciCommand = "open ajj.dat type waveaudio alias meusom";
  Send();
  MciCommand = "set meusom time format samples";
  Send();
  MciCommand = "play meusom from " + SegmentStart + " to " + SegmentEnd + " wait";
  Send();
  // Taken before close is sent and acted on only after it, so the file is closed before the
  // console may end the program.
  const platform::SpeechWaitEnd waitEnd = platform_.LastSpeechWaitEnd();
  MciCommand = "close meusom";
  Send();
  if (waitEnd == platform::SpeechWaitEnd::EndRequested && console_ != nullptr) {
    console_->ActOnEndRequest();
  }
}

}  // namespace pinorama::speech
