// The six-key Braille chord keyboard: F D S J K L are dots 1 to 6 and the
// space bar a seventh key; a chord becomes one character when its last key
// is released.
#pragma once

#include <array>
#include <cstdint>

namespace pinorama::console {

// What the chord keyboard needs of the console around it.
class BrailleHost {
 public:
  // StartTone, WaitMs (which pumps messages), StopTone.
  virtual void PlayToneFor(uint16_t hz, uint16_t milliseconds) = 0;
  virtual int QueuedKeyCount() = 0;
  // Appends one byte to the key queue (the caller has checked the room).
  virtual void AppendKey(uint8_t code) = 0;
  // A character did not fit in the full queue and is lost.
  virtual void KeyDropped() = 0;
  virtual bool CtrlHeld() = 0;

 protected:
  ~BrailleHost() = default;
};

extern const std::array<uint8_t, 64> BrailleTable;
inline constexpr uint8_t CapitalSignChar = 123;
inline constexpr uint8_t NumberSignChar = 35;
inline constexpr uint8_t NoCharMarker = 254;

class BrailleKeyboard {
 public:
  explicit BrailleKeyboard(BrailleHost& host) : host_(host) {}

  void SetBrailleMode(int mode);
  bool ChordKeyDown(uint8_t virtualKey);
  bool ChordKeyUp(uint8_t virtualKey);
  uint8_t ApplyBrailleSigns(uint8_t c);

  // False where keys have no releases: the switches then leave the mode
  // off and sound the "off" tone.
  bool ChordsPossible = true;
  int BrailleMode = 0;
  uint8_t ChordDots = 0;
  uint8_t ChordKeysDown = 0;
  bool CapitalNext = false;
  bool CapitalLock = false;
  bool NumberMode = false;

 private:
  BrailleHost& host_;
};

}  // namespace pinorama::console
