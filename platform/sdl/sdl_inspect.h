// A look inside the SDL platform's window, for tests and benchmarks.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/platform.h"

namespace pinorama::platform {

// The platform's SDL window; nullptr when there is none or the platform is
// not the SDL one.
SDL_Window* SdlWindowOf(Platform& platform);

// The window image as drawn (without the caret), row by row; empty when the
// area is not inside the image or cannot be read.
std::vector<Rgb> ReadWindowImage(Platform& platform, const Rect& area);

// What the caret covers on the screen right now (width x height from its
// position), empty when no caret is shown.
Rect ShownCaret(Platform& platform);

// Lets the audio device go as a long wait for a key does.
void ReleaseIdleAudio(Platform& platform);

}  // namespace pinorama::platform
