// Finding a monospaced face file through fontconfig.
#pragma once

#include <optional>
#include <string>

namespace pinorama::platform {

struct FontFace {
  std::string file;
  int index = 0;        // face within a collection file
  std::string family;   // UTF-8, as fontconfig names it
  bool bold = false;    // the face itself is bold (no emboldening needed)
};

struct FontChoice {
  FontFace face;
  // The face is not the family asked for (missing, or not monospaced).
  bool substituted = false;
  // The family asked for exists but is proportional.
  bool requestedIsProportional = false;
};

// The monospaced face of this family (UTF-8), bold or regular; when the
// family is missing or proportional, the machine's "monospace" face.
// nullopt when the machine has no monospaced face at all.
std::optional<FontChoice> ChooseMonospaceFace(const std::string& family, bool bold);

}  // namespace pinorama::platform
