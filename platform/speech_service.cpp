#include "platform/speech_service.h"

#include "platform/audio/speech_commands.h"

namespace pinorama::platform {
namespace {

// Slower than the slowest rate a speech service offers (about eight
// characters a second).
constexpr uint64_t kMsPerCharacter = 200;

}  // namespace

uint64_t SpokenTextLimitMs(std::string_view text) {
  uint64_t characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // not a continuation
  }
  return characters * kMsPerCharacter + audio::kSpanWaitMarginMs;
}

}  // namespace pinorama::platform
