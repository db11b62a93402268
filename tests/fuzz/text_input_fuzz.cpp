// Feeds arbitrary bytes to the text the window system types (UTF-8 from an
// input method) and to the character set conversions around it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/key_translation.h"
#include "platform/windows1252.h"

namespace {

using namespace pinorama::platform;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::vector<char32_t> decoded = DecodeUtf8(text);
  Check(decoded.size() <= size);
  std::string encoded;
  for (const char32_t c : decoded) {
    Check(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
    encoded += EncodeUtf8(c);
  }
  Check(DecodeUtf8(encoded) == decoded);

  // Every Windows-1252 byte survives the way to UTF-8 and back.
  Check(Utf8ToWindows1252(Windows1252ToUtf8(text), 0) == text);
  const std::string narrowed = Utf8ToWindows1252(text, 0);
  Check(narrowed.size() <= decoded.size());

  if (size < 2) return 0;
  const auto mods = static_cast<uint16_t>(data[0] | data[1] << 8);
  const std::string typed(text.substr(2));  // stops at the first NUL, as SDL's text does
  for (const TranslatedMessage& m : TranslateTextInput(typed.c_str(), mods)) {
    Check(m.message.message == msg::Char);
    Check(m.message.wParam >= 0x20 && m.message.wParam <= 0xFF && m.message.wParam != 0x7F);
  }
  return 0;
}
