#include "console/text_binding.h"

#include "console/console.h"

namespace pinorama::console {

ConsoleOutputBuffer::ConsoleOutputBuffer(Console& console) : console_(console) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// The buffer is full: hand it over, then keep the character that did not fit.
ConsoleOutputBuffer::int_type ConsoleOutputBuffer::overflow(int_type ch) {
  HandOver();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

// The end of every write operation (the stream is unit-buffered).
int ConsoleOutputBuffer::sync() {
  HandOver();
  return 0;
}

void ConsoleOutputBuffer::HandOver() {
  const auto count = static_cast<uint16_t>(pptr() - pbase());
  if (count == 0) return;
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  console_.PutChars(reinterpret_cast<const uint8_t*>(buffer_.data()), count);
  console_.KeyWaiting();
}

ConsoleInputBuffer::ConsoleInputBuffer(Console& console) : console_(console) {
  setg(buffer_.data(), buffer_.data(), buffer_.data());
}

// Used up: one whole edited line, ending in CR LF (or in Ctrl+Z).
ConsoleInputBuffer::int_type ConsoleInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const uint16_t end = console_.EditLine(reinterpret_cast<uint8_t*>(buffer_.data()),
                                         static_cast<uint16_t>(buffer_.size()));
  setg(buffer_.data(), buffer_.data(), buffer_.data() + end);
  if (end == 0) return traits_type::eof();
  return traits_type::to_int_type(buffer_[0]);
}

}  // namespace pinorama::console
