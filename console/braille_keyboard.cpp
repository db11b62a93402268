/*
 * Turns chords of the six dot keys and the space bar into key codes. ChordKeyDown collects each
 * key's bit; ChordKeyUp, once no chord key is held, looks the dots up in BrailleTable, applies the
 * capital and number signs in mode 2, and queues the result through the host.
 */
#include "console/braille_keyboard.h"

namespace pinorama::console {

// Indexed by the dot bits, dot 1 = 1 up to dot 6 = 32; each line holds one
// combination of dots 4-6 with the eight combinations of dots 1-3.
const std::array<uint8_t, 64> BrailleTable = {
    32,  97,  44,  98,  39,  107, 59,  108,  // (none)
    94,  99,  105, 102, 237, 109, 115, 112,  // 4
    126, 101, 58,  104, 42,  111, 33,  114,  // 5
    172, 100, 106, 103, 227, 110, 116, 113,  // 4-5
    253, 226, 63,  234, 45,  117, 34,  118,  // 6
    123, 238, 245, 224, 243, 120, 232, 231,  // 4-6
    36,  251, 255, 252, 125, 122, 61,  225,  // 5-6
    95,  244, 119, 239, 35,  121, 250, 233,  // 4-5-6
};

namespace {

constexpr uint8_t kSpaceKey = 32;
// The bit above the six dots marks the space bar, so a chord value of 64 or more means space was
// pressed with it.
constexpr uint8_t kSpaceBit = 64;
constexpr int kKeyQueueSize = 64;

uint8_t ChordBit(uint8_t virtualKey) {
  switch (virtualKey) {
    case 'F': return 1;
    case 'D': return 2;
    case 'S': return 4;
    case 'J': return 8;
    case 'K': return 16;
    case 'L': return 32;
    case kSpaceKey: return kSpaceBit;
    default: return 0;
  }
}

bool IsLetterKey(uint8_t virtualKey) { return virtualKey >= 'A' && virtualKey <= 'Z'; }

}  // namespace

void BrailleKeyboard::SetBrailleMode(int mode) {
  // Modes above 2 fall back to 1 and negative ones to 0, so 5 becomes mode 1.
  if (mode > 2) {
    mode = 1;
  }
  if (mode < 0) {
    mode = 0;
  }
  // Where chords cannot be read, a nonzero mode is turned off, and the off tone sounds even if the
  // mode was already off.
  const bool refused = mode != 0 && !ChordsPossible;
  if (refused) mode = 0;
  // BrailleMode changes only after the tones: keys handled while they play
  // still see the old mode.
  if (mode == 0) {
    ChordDots = 0;
    ChordKeysDown = 0;
    CapitalNext = false;
    CapitalLock = false;
    NumberMode = false;
    if (BrailleMode != 0 || refused) {
      host_.PlayToneFor(100, 200);
    }
  } else {
    host_.PlayToneFor(800, 200);
    host_.PlayToneFor(mode == 1 ? 1600 : 400, 200);
  }
  BrailleMode = mode;
}

bool BrailleKeyboard::ChordKeyDown(uint8_t virtualKey) {
  const uint8_t bit = ChordBit(virtualKey);
  // Dots build up over the whole chord, while ChordKeysDown holds only the keys still down, so the
  // chord ends on its last release.
  ChordDots = static_cast<uint8_t>(ChordDots | bit);
  ChordKeysDown = static_cast<uint8_t>(ChordKeysDown | bit);
  return bit != 0;
}

bool BrailleKeyboard::ChordKeyUp(uint8_t virtualKey) {
  if (host_.CtrlHeld() || (virtualKey != kSpaceKey && !IsLetterKey(virtualKey))) {
    NumberMode = false;
    CapitalNext = false;
    CapitalLock = false;
    return false;
  }
  ChordKeysDown = static_cast<uint8_t>(ChordKeysDown & ~ChordBit(virtualKey));
  if (ChordKeysDown != 0) {
    return true;
  }

  uint8_t c;
  // Example: dots 1 and 2 with space give 67, then 67 & 63 = 3, BrailleTable[3] = 98, and 98 & 31
  // = 2.
  if (ChordDots >= kSpaceBit) {
    CapitalNext = false;
    CapitalLock = false;
    NumberMode = false;
    // With the space bar a chord gives a control character (Enter, backspace...).
    c = ChordDots == kSpaceBit ? kSpaceKey : static_cast<uint8_t>(BrailleTable[ChordDots & 63] & 31);
  } else {
    c = BrailleTable[ChordDots];
    if (BrailleMode == 2) {
      c = ApplyBrailleSigns(c);
    }
  }
  // Sign chords give NoCharMarker and queue nothing.
  if (c != NoCharMarker) {
    if (host_.QueuedKeyCount() < kKeyQueueSize) {
      host_.AppendKey(c);
    } else {
      host_.KeyDropped();
    }
  }
  ChordDots = 0;
  return true;
}

// Digits are made before the capital check, so a to j in number mode are never capitalised; '~'
// ends number mode but is still returned.
uint8_t BrailleKeyboard::ApplyBrailleSigns(uint8_t c) {
  if (NumberMode) {
    if (c == '\'') {
      c = '.';
    } else if (c >= 'a' && c <= 'i') {
      c = static_cast<uint8_t>(c - 'a' + '1');
    } else if (c == 'j') {
      c = '0';
    } else if (c == '~') {
      NumberMode = false;
    }
  }
  if ((CapitalNext || CapitalLock) && c >= 'a' && c <= 'z') {
    c = static_cast<uint8_t>(c - 32);
  }
  if (c == NumberSignChar) {
    NumberMode = true;
    c = NoCharMarker;
  } else if (c == CapitalSignChar) {
    if (CapitalNext) {
      CapitalLock = true;
    }
    CapitalNext = true;
    c = NoCharMarker;
  } else {
    CapitalNext = false;
  }
  return c;
}

}  // namespace pinorama::console
