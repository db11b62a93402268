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
inline constexpr uint32_t Private953 = 953;
inline constexpr uint32_t Private957 = 957;
}  // namespace msg

// Mouse positions travel in lParam: x in the low 16 bits, y in the high 16.
constexpr intptr_t MakePointParam(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<uint32_t>(x & 0xFFFF));
}

namespace vk {
inline constexpr uint8_t Cancel = 3;  // Ctrl+Break
inline constexpr uint8_t Back = 8;
inline constexpr uint8_t Tab = 9;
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
inline constexpr uint8_t Insert = 45;
inline constexpr uint8_t Delete = 46;
inline constexpr uint8_t Digit0 = 48;  // '0'..'9' are 48..57
inline constexpr uint8_t LetterA = 65; // 'A'..'Z' are 65..90
inline constexpr uint8_t F1 = 112;     // F1..F12 are 112..123
inline constexpr uint8_t F4 = 115;
inline constexpr uint8_t F10 = 121;
inline constexpr uint8_t F11 = 122;
inline constexpr uint8_t F12 = 123;
}  // namespace vk

}  // namespace pinorama::platform
