// The whole speech file: every clip fitted and placed at its sample number.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "tools/speech_generator/layout.h"
#include "tools/speech_generator/synthesis.h"

namespace pinorama::speechgen {

struct ClipReport {
  std::string label;
  std::int64_t span_length = 0;
  std::int64_t natural_length = 0;  // at the normal rate
  std::int64_t length = 0;          // as placed
  int rate = 0;
};

struct SpeechFile {
  // Sample n of the file is frame n; silence wherever no clip speaks.
  std::vector<std::int16_t> samples;
  std::vector<ClipReport> report;  // in file order
};

// Each clip's speech starts at its span's start and leaves the last
// kQuietTail samples of the span silent. The file ends at the last span's
// end. Throws FitError for a clip that cannot be made to fit.
SpeechFile BuildSpeechFile(std::span<const Clip> clips, const Synthesiser& synthesise);

void PrintReport(std::ostream& out, std::span<const ClipReport> report);

}  // namespace pinorama::speechgen
