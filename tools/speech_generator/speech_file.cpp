/*
 * Builds a zero-filled buffer that reaches the furthest span end, then fits each clip's speech
 * into its span minus the quiet tail. The fitted speech is copied in at the span's start, and one
 * report row is recorded per clip. PrintReport writes those rows as a fixed-width table.
 */
#include "tools/speech_generator/speech_file.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include "tools/speech_generator/clip.h"
#include "tools/speech_generator/fit.h"

namespace pinorama::speechgen {

SpeechFile BuildSpeechFile(std::span<const Clip> clips, const Synthesiser& synthesise) {
  std::int64_t file_length = 0;
  for (const auto& clip : clips) file_length = std::max(file_length, clip.span.end);

  SpeechFile file;
  file.samples.assign(static_cast<std::size_t>(file_length), 0);
  for (const auto& clip : clips) {
    // Keeping room kQuietTail samples short of the span leaves that much silence at the end of
    // each span. A span of 1000 samples gives room 1000 - kQuietTail.
    const std::int64_t room = clip.span.length() - kQuietTail;
    FittedSpeech speech = FitToRoom(clip.label, clip.text, room, synthesise);
    // FitToRoom returns at most room samples, so the copy stays within the clip's own span.
    std::copy(speech.samples.begin(), speech.samples.end(),
              file.samples.begin() + clip.span.start);
    file.report.push_back({clip.label, clip.span.length(), speech.natural_length,
                           static_cast<std::int64_t>(speech.samples.size()), speech.rate});
  }
  return file;
}

void PrintReport(std::ostream& out, std::span<const ClipReport> report) {
  out << std::left << std::setw(22) << "phrase" << std::right << std::setw(8) << "span"
      << std::setw(9) << "natural" << std::setw(8) << "speech" << std::setw(6) << "fill"
      << std::setw(6) << "rate" << '\n';
  for (const auto& row : report) {
    // The fill percentage is truncated: 889 samples in a span of 1000 gives 88. span_length is
    // positive because SpanOf rejects empty spans. The width 5 plus '%' lines up with the 6-wide
    // "fill" heading.
    const auto fill = row.length * 100 / row.span_length;
    out << std::left << std::setw(22) << row.label << std::right << std::setw(8)
        << row.span_length << std::setw(9) << row.natural_length << std::setw(8) << row.length
        << std::setw(5) << fill << '%' << std::setw(6) << row.rate << '\n';
  }
}

}  // namespace pinorama::speechgen
