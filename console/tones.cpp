#include "console/console.h"

namespace pinorama::console {

void Console::StartTone(uint16_t hz) {
  if (ToneBufferHeld) StopTone();
  // A frequency of 0 has no period; there is nothing to play.
  if (hz == 0) return;
  ToneBufferHeld = std::make_unique<ToneBuffer>();
  FillToneBuffer(*ToneBufferHeld, hz);
  platform_.PlayWaveImage(ToneBufferHeld->data(),
                          platform::kSndAsync | platform::kSndMemory | platform::kSndLoop);
}

// The sound is stopped before its buffer is freed.
void Console::StopTone() {
  if (!ToneBufferHeld) return;
  platform_.PlayWaveImage(nullptr, platform::kSndAsync);
  ToneBufferHeld.reset();
}

void Console::PlayToneFor(uint16_t hz, uint16_t milliseconds) {
  StartTone(hz);
  WaitMs(milliseconds);
  StopTone();
}

}  // namespace pinorama::console
