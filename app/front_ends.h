// The front ends built into this binary: the window (SDL) and the text
// terminal on Linux, the native window on Windows.  Each backend that the
// build enables adds one row to the table in front_ends.cpp; the browser's
// build has a main of its own (web_main.cpp) and no table.
#pragma once

#include <memory>
#include <ostream>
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

// What a player may look for that this build leaves out ("game window"
// in a build with the terminal alone), for --help and for the message when
// nothing starts; nullptr when nothing is left out.
const char* LeftOutOfThisBuild();

// Whether the argument is the switch of one of them.
bool IsFrontEndOption(std::span<const FrontEnd> frontEnds, const char* argument);

// The first front end that starts: the one the switch names, or with no
// switch (nullptr) each that can run here in turn.  When none starts, says
// why in one line for each that was tried (for each that cannot run here
// when none was tried), and gives nullptr.
std::unique_ptr<platform::Platform> StartFrontEnd(std::span<const FrontEnd> frontEnds,
                                                  const char* option, std::ostream& errors);

}  // namespace pinorama::app
