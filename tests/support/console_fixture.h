// A console on the headless platform, with helpers to feed it keys.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/keyboard_script.h"

namespace pinorama::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform platform;
  console::Console console{platform};

  void Write(const std::string& bytes) {
    console.PutChars(reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<uint16_t>(bytes.size()));
  }
  std::string Row(int y) const { return console.Screen.RowText(y); }
  // Row y with trailing blanks removed.
  std::string Trimmed(int y) const {
    std::string row = Row(y);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }
  void Feed(const platform::KeyScript& keys) { platform.Script(keys); }
  // Pumps what was fed and returns the queued codes.
  std::string Queued() {
    console.KeyWaiting();
    return std::string(console.KeyQueue.begin(), console.KeyQueue.begin() + console.KeyCount);
  }
};

}  // namespace pinorama::testing
