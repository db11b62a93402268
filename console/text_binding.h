// Standard input and output bound to the console: a 128-byte buffer each.
// Output is handed to the screen when the buffer is full and at the end of
// every write operation (the stream is unit-buffered), each non-empty
// hand-over followed by one message pump; input takes whole edited lines.
#pragma once

#include <array>
#include <streambuf>

namespace pinorama::console {

class Console;

inline constexpr int kTextBufferCapacity = 128;

class ConsoleOutputBuffer : public std::streambuf {
 public:
  explicit ConsoleOutputBuffer(Console& console);

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  // Hands the buffered bytes to the screen; false when the program ended.
  bool HandOver();

  Console& console_;
  std::array<char, kTextBufferCapacity> buffer_{};
};

class ConsoleInputBuffer : public std::streambuf {
 public:
  explicit ConsoleInputBuffer(Console& console);

 protected:
  int_type underflow() override;

 private:
  Console& console_;
  std::array<char, kTextBufferCapacity> buffer_{};
};

}  // namespace pinorama::console
