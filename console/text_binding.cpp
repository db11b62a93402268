#include "console/text_binding.h"

#include "console/console.h"

namespace pinorama::console {

ConsoleOutputBuffer::ConsoleOutputBuffer(Console& console) : console_(console) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The buffer is full: hand it over, then keep the character that did not fit.
ConsoleOutputBuffer::int_type ConsoleOutputBuffer::overflow(int_type ch) {
  if (!HandOver()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

// The end of every write operation (the stream is unit-buffered).
int ConsoleOutputBuffer::sync() { return HandOver() ? 0 : -1; }

// Drawing pumps the window's messages, and a message may end the program.
// The end cannot travel through the stream (a unit-buffered flush runs in a
// destructor), so it is kept for the stream check that follows every write.
bool ConsoleOutputBuffer::HandOver() {
  const auto count = static_cast<uint16_t>(pptr() - pbase());
  if (count == 0) return !console_.PendingExit;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  if (console_.PendingExit) return false;
  try {
    console_.PutChars(reinterpret_cast<const uint8_t*>(buffer_.data()), count);
    console_.KeyWaiting();
  } catch (...) {
    console_.PendingExit = std::current_exception();
    return false;
  }
  return true;
}

ConsoleInputBuffer::ConsoleInputBuffer(Console& console) : console_(console) {
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

// Used up: one whole edited line, ending in CR LF (or in Ctrl+Z).
ConsoleInputBuffer::int_type ConsoleInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (console_.PendingExit) return traits_type::eof();
  uint16_t end = 0;
  try {
    end = console_.EditLine(reinterpret_cast<uint8_t*>(buffer_.data()),
                            static_cast<uint16_t>(buffer_.size()));
  } catch (...) {
    // As for output: the stream check that follows the read goes on with it.
    console_.PendingExit = std::current_exception();
    return traits_type::eof();
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + end);
  if (end == 0) return traits_type::eof();
  return traits_type::to_int_type(buffer_[0]);
}

}  // namespace pinorama::console
