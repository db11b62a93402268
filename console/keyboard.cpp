// The key queue, the translation of keyboard messages into DOS-style key
// codes, single-key waits and the line editor.
#include <algorithm>

#include "console/console.h"

namespace pinorama::console {

namespace {

struct ExtendedKey {
  uint8_t virtualKey;
  uint8_t plain;
  uint8_t ctrl;
};

constexpr std::array<ExtendedKey, 22> ExtendedKeyTable{{
    {112, 59, 94},   {113, 60, 95},   {114, 61, 96},   {115, 62, 97},   {116, 63, 98},
    {117, 64, 99},   {118, 65, 100},  {119, 66, 101},  {120, 67, 102},  {121, 68, 103},
    {122, 69, 104},  {123, 70, 105},  {45, 82, 255},   {46, 83, 83},    {36, 71, 119},
    {35, 79, 117},   {33, 73, 132},   {34, 81, 118},   {38, 72, 113},   {40, 80, 114},
    {37, 75, 115},   {39, 77, 116},
}};

constexpr std::array<uint8_t, 26> AltLetterCodes{30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                 36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                 31, 20, 22, 47, 17, 45, 21, 44};
constexpr std::array<uint8_t, 10> AltDigitCodes{129, 120, 121, 122, 123,
                                                124, 125, 126, 127, 128};

bool IsAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Keys lost one after another within this time are told by one beep.
constexpr uint64_t kDropBeepGapMs = 500;

}  // namespace

void Console::QueueKey(uint8_t code) {
  if (KeyCount >= static_cast<int>(KeyQueue.size())) {
    KeyDropped();
    return;
  }
  KeyQueue[static_cast<size_t>(KeyCount++)] = code;
}

// A 0 is never queued without its code byte.
void Console::QueueExtendedKey(uint8_t code) {
  if (KeyCount > static_cast<int>(KeyQueue.size()) - 2) {
    KeyDropped();
    return;
  }
  KeyQueue[static_cast<size_t>(KeyCount++)] = 0;
  KeyQueue[static_cast<size_t>(KeyCount++)] = code;
}

void Console::AppendKey(uint8_t code) { QueueKey(code); }

// The queue keeps its 64 bytes and drops what does not fit, but never in
// silence: the player hears the short default beep and knows to type the key
// again.  A burst of lost keys (typed ahead during a long phrase) gives one
// beep, not one each that would go on long after the burst.
void Console::KeyDropped() {
  const uint64_t now = platform_.MonotonicMs();
  if (dropBeepMs_ && now - *dropBeepMs_ < kDropBeepGapMs) return;
  dropBeepMs_ = now;
  platform_.Beep(0);
}

bool Console::CtrlHeld() { return platform_.IsKeyHeld(platform::vk::Control); }

void Console::PumpMessages() {
  platform::Message message;
  while (platform_.TakeMessage(message)) {
    if (message.message == platform::msg::Quit) AbortProgram();
    platform_.Deliver(message);
  }
}

bool Console::KeyWaiting() {
  ConsoleStart();
  PumpMessages();
  return KeyCount > 0;
}

bool Console::AnswerPending() { return KeyWaiting() || Braille.ChordKeysDown != 0; }

uint8_t Console::WaitKey() {
  if (!KeyWaiting()) {
    WaitingForKey = true;
    if (HasFocus) ShowCursorCaret();
    do {
      platform_.WaitForMessage();
    } while (!KeyWaiting());
    if (HasFocus) HideCursorCaret();
    WaitingForKey = false;
  }
  const uint8_t code = KeyQueue[0];
  --KeyCount;
  std::copy_n(KeyQueue.begin() + 1, KeyCount, KeyQueue.begin());
  return code;
}

uint16_t Console::EditLine(uint8_t* buffer, uint16_t capacity) {
  // Room for at least the final CR LF is needed.
  if (capacity < 2) return 0;
  uint16_t n = 0;
  uint8_t c = 0;
  do {
    c = WaitKey();
    if (c == 8) {
      if (n > 0) {
        --n;
        PutChar(8);
      }
    } else if (c >= 32) {
      if (n < capacity - 2) {
        buffer[n++] = c;
        PutChar(c);
      }
    }
  } while (c != 13 && !(CtrlZEndsLine && c == 26));
  buffer[n++] = c;
  if (c == 13) {
    buffer[n++] = 10;
    PutChar(13);
    PutChar(10);
  }
  return n;
}

void Console::QueueTypedChar(uint8_t c) {
  if (Braille.BrailleMode != 0 && (c == ' ' || IsAsciiLetter(c))) return;
  const bool ctrl = CtrlHeld();
  if (c == 8 && ctrl) {
    QueueKey(127);
  } else if (c == 13 && ctrl) {
    QueueKey(10);
  } else {
    QueueKey(c);
  }
}

bool Console::TranslateKeyDown(uint8_t vk) {
  if (CtrlBreakEndsProgram && vk == platform::vk::Cancel) AbortProgram();
  const bool alt = platform_.IsKeyHeld(platform::vk::Menu);
  const bool ctrl = CtrlHeld();
  if (alt) {
    if (ctrl && vk == platform::vk::F12) {
      Braille.SetBrailleMode(0);
      return true;
    }
    if (ctrl && vk == platform::vk::F11) {
      Braille.SetBrailleMode(Braille.BrailleMode + 1);
      return true;
    }
    if (vk >= 48 && vk <= 57) {
      QueueExtendedKey(AltDigitCodes[static_cast<size_t>(vk - 48)]);
      return true;
    }
    if (vk >= 65 && vk <= 90) {
      QueueExtendedKey(AltLetterCodes[static_cast<size_t>(vk - 65)]);
      return true;
    }
  }
  if (!ctrl && Braille.BrailleMode != 0 && Braille.ChordKeyDown(vk)) return true;
  const auto row = std::find_if(ExtendedKeyTable.begin(), ExtendedKeyTable.end(),
                                [vk](const ExtendedKey& k) { return k.virtualKey == vk; });
  if (row == ExtendedKeyTable.end()) return true;
  uint8_t code = row->plain;
  if (ctrl) {
    code = row->ctrl;
  } else if (row->ctrl == 255 && platform_.IsKeyHeld(platform::vk::Shift)) {
    code = 254;
  }
  QueueExtendedKey(code);
  return true;
}

bool Console::TranslateKeyUp(uint8_t vk) {
  if (Braille.BrailleMode != 0) return Braille.ChordKeyUp(vk);
  return false;
}

}  // namespace pinorama::console
