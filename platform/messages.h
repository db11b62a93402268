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

inline constexpr uint32_t WM_CREATE = 1;
inline constexpr uint32_t WM_DESTROY = 2;
inline constexpr uint32_t WM_SETFOCUS = 7;
inline constexpr uint32_t WM_KILLFOCUS = 8;
inline constexpr uint32_t WM_PAINT = 15;
inline constexpr uint32_t WM_CLOSE = 16;
inline constexpr uint32_t WM_QUIT = 18;
inline constexpr uint32_t WM_GETMINMAXINFO = 36;
inline constexpr uint32_t WM_COPYDATA = 74;
inline constexpr uint32_t WM_KEYDOWN = 256;
inline constexpr uint32_t WM_KEYUP = 257;
inline constexpr uint32_t WM_CHAR = 258;
inline constexpr uint32_t WM_SYSKEYDOWN = 260;
inline constexpr uint32_t WM_SYSKEYUP = 261;
inline constexpr uint32_t WM_SYSCHAR = 262;
inline constexpr uint32_t WM_TIMER = 275;
inline constexpr uint32_t WM_MOUSEMOVE = 512;
inline constexpr uint32_t WM_RBUTTONDOWN = 516;
inline constexpr uint32_t WM_RBUTTONUP = 517;
inline constexpr uint32_t WM_PRIVATE_953 = 953;
inline constexpr uint32_t WM_PRIVATE_957 = 957;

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
