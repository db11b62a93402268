// The application error box drawn in the console's own window, for when the
// system has no box to show (an X server without a desktop, a terminal):
// the caption, the text and an OK button over the screen, so that it also
// shows under the magnifier.  Enter, Space or Escape press OK; closing the
// window closes the box too.
#pragma once

#include <string>
#include <vector>

#include "platform/messages.h"

namespace pinorama::console {

class Console;

// Where the box goes on the 80 x 25 screen, in character cells.
struct ErrorBoxLayout {
  int left = 0, top = 0, width = 0;
  // Every row of the box from the caption down, each as wide as the box.
  std::vector<std::string> rows;
  int buttonRow = 0;   // index into rows
  int buttonLeft = 0;  // column within the box
  std::string button;  // the OK button's face
};

// The text is split at its line feeds and wrapped at blanks to fit the
// screen; the box is centred.
ErrorBoxLayout LayOutErrorBox(const std::string& caption, const std::string& text);

// Whether this message presses the box's OK button.
bool PressesErrorBoxOk(const platform::Message& message);

// Draws the box over the console's window and waits until it is closed.
// The window must exist.
void RunDrawnErrorBox(Console& console, const std::string& caption, const std::string& text);

}  // namespace pinorama::console
