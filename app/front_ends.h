// The front ends built into this binary: a window, and later a text
// terminal or the native Windows one.  Each backend that the build enables
// adds one row to the table in front_ends.cpp.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/platform.h"

namespace pinorama::app {

struct FrontEnd {
  // The switch that chooses this front end alone ("--terminal"); nullptr
  // when there is none.
  const char* option;
  // What it plays in, for --help and for the message when it cannot start.
  const char* playsIn;
  // Whether it is worth trying on this machine when no switch chose it.
  bool (*canRunHere)();
  // The platform, or nullptr with a one-line reason in error.
  std::unique_ptr<platform::Platform> (*create)(std::string& error);
};

// In the order they are tried when no switch chooses one.
std::span<const FrontEnd> FrontEnds();

}  // namespace pinorama::app
