// Window message numbers and virtual-key codes, with the values the console
// is written against.  Backends produce these; the console consumes them.
#pragma once

#include <cstdint>

namespace pinorama::platform {

struct Message {
  uint32_t message = 0;
  uint32_t wParam = 0;
  intptr_t lParam = 0;
  friend bool operator==(const Message&, const Message&) = default;
};

// Message numbers, as Windows numbers its window messages (a backend on
// Windows passes its own through unchanged).
namespace msg {
inline constexpr uint32_t Create = 1;
inline constexpr uint32_t Destroy = 2;
inline constexpr uint32_t SetFocus = 7;
inline constexpr uint32_t KillFocus = 8;
inline constexpr uint32_t Paint = 15;
inline constexpr uint32_t Close = 16;
inline constexpr uint32_t Quit = 18;
inline constexpr uint32_t GetMinMaxInfo = 36;
inline constexpr uint32_t CopyData = 74;
inline constexpr uint32_t KeyDown = 256;
inline constexpr uint32_t KeyUp = 257;
inline constexpr uint32_t Char = 258;
inline constexpr uint32_t SysKeyDown = 260;
inline constexpr uint32_t SysKeyUp = 261;
inline constexpr uint32_t SysChar = 262;
inline constexpr uint32_t Timer = 275;
inline constexpr uint32_t MouseMove = 512;
inline constexpr uint32_t RightButtonDown = 516;
inline constexpr uint32_t RightButtonUp = 517;
}  // namespace msg

// Bits of the modifier snapshot that travels with each message: what
// Platform::IsKeyHeld answers from.
inline constexpr uint8_t kModShift = 1;
inline constexpr uint8_t kModCtrl = 2;
inline constexpr uint8_t kModAlt = 4;

// Mouse positions travel in lParam: x in the low 16 bits, y in the high 16.
constexpr intptr_t MakePointParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int PointParamX(intptr_t lParam) { return static_cast<int>(lParam & 0xFFFF); }
constexpr int PointParamY(intptr_t lParam) { return static_cast<int>((lParam >> 16) & 0xFFFF); }

// The buttons and keys held, in a mouse message's wParam.
namespace mk {
inline constexpr uint32_t LeftButton = 1;
inline constexpr uint32_t RightButton = 2;
inline constexpr uint32_t Shift = 4;
inline constexpr uint32_t Control = 8;
}  // namespace mk

namespace vk {
inline constexpr uint8_t Cancel = 3;  // Ctrl+Break
inline constexpr uint8_t Back = 8;
inline constexpr uint8_t Tab = 9;
inline constexpr uint8_t Clear = 12;   // keypad 5 without Num Lock
inline constexpr uint8_t Return = 13;
inline constexpr uint8_t Shift = 16;
inline constexpr uint8_t Control = 17;
inline constexpr uint8_t Menu = 18;  // Alt
inline constexpr uint8_t Pause = 19;
inline constexpr uint8_t Capital = 20;
inline constexpr uint8_t Escape = 27;
inline constexpr uint8_t Space = 32;
inline constexpr uint8_t Prior = 33;
inline constexpr uint8_t Next = 34;
inline constexpr uint8_t End = 35;
inline constexpr uint8_t Home = 36;
inline constexpr uint8_t Left = 37;
inline constexpr uint8_t Up = 38;
inline constexpr uint8_t Right = 39;
inline constexpr uint8_t Down = 40;
inline constexpr uint8_t PrintScreen = 44;
inline constexpr uint8_t Insert = 45;
inline constexpr uint8_t Delete = 46;
inline constexpr uint8_t Digit0 = 48;  // '0'..'9' are 48..57
inline constexpr uint8_t LetterA = 65; // 'A'..'Z' are 65..90
inline constexpr uint8_t LeftWin = 91;
inline constexpr uint8_t RightWin = 92;
inline constexpr uint8_t Apps = 93;
inline constexpr uint8_t Numpad0 = 96;  // keypad '0'..'9' are 96..105
inline constexpr uint8_t Multiply = 106;
inline constexpr uint8_t Add = 107;
inline constexpr uint8_t Subtract = 109;
inline constexpr uint8_t Decimal = 110;
inline constexpr uint8_t Divide = 111;
inline constexpr uint8_t F1 = 112;     // F1..F24 are 112..135
inline constexpr uint8_t F4 = 115;
inline constexpr uint8_t F10 = 121;
inline constexpr uint8_t F11 = 122;
inline constexpr uint8_t F12 = 123;
inline constexpr uint8_t F13 = 124;
inline constexpr uint8_t NumLock = 144;
inline constexpr uint8_t Scroll = 145;
// The punctuation keys, named by their place on the US keyboard.
inline constexpr uint8_t OemSemicolon = 186;
inline constexpr uint8_t OemPlus = 187;
inline constexpr uint8_t OemComma = 188;
inline constexpr uint8_t OemMinus = 189;
inline constexpr uint8_t OemPeriod = 190;
inline constexpr uint8_t OemSlash = 191;
inline constexpr uint8_t OemGrave = 192;
inline constexpr uint8_t AbntC1 = 193;  // the Brazilian keyboard's /? key
inline constexpr uint8_t AbntC2 = 194;  // the Brazilian keypad's dot
inline constexpr uint8_t OemOpenBracket = 219;
inline constexpr uint8_t OemBackslash = 220;
inline constexpr uint8_t OemCloseBracket = 221;
inline constexpr uint8_t OemQuote = 222;
inline constexpr uint8_t Oem102 = 226;  // the extra key beside left Shift
}  // namespace vk

}  // namespace pinorama::platform
