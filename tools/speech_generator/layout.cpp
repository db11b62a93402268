/*
 * Reads each phrase's span from its decimal start and end strings, then turns the phrases and
 * their wordings into clips. A phrase whose span holds other phrases' spans is split into the gaps
 * they leave, and each gap takes one wording piece, in order. Bad numbers, empty spans, duplicate
 * or partly overlapping spans, stray or missing wordings, and wrong piece counts all throw with
 * the names involved. A final sort by start lets one pass over neighbours catch any clips that
 * still overlap.
 */
#include "tools/speech_generator/layout.h"

#include <algorithm>
#include <charconv>

namespace pinorama::speechgen {
namespace {

std::int64_t ParseSampleNumber(std::string_view name, std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars accepts a leading minus for a signed type, so "-5" parses and is rejected only by
  // the sign test. The ptr test rejects trailing text such as "12a", and from_chars takes neither
  // '+' nor leading blanks.
  if (text.empty() || ec != std::errc{} || ptr != end || value < 0) {
    throw std::invalid_argument(std::string(name) + ": \"" + std::string(text) +
                                "\" is not a sample number");
  }
  return value;
}

const PhraseWording* FindWording(std::span<const PhraseWording> wordings,
                                 std::string_view name) {
  const auto found = std::find_if(wordings.begin(), wordings.end(),
                                  [&](const PhraseWording& w) { return w.phrase == name; });
  // If two wordings name the same phrase, only the first is ever found and used.
  return found == wordings.end() ? nullptr : &*found;
}

bool Overlap(const SampleSpan& a, const SampleSpan& b) {
  // Spans are half-open, so two spans that only touch (a.end == b.start) do not overlap.
  return a.start < b.end && b.start < a.end;
}

}  // namespace

SampleSpan SpanOf(const speech::Phrase& phrase) {
  const SampleSpan span{ParseSampleNumber(phrase.name, phrase.start),
                        ParseSampleNumber(phrase.name, phrase.end)};
  // An equal start and end is rejected too, so every span has a positive length.
  if (span.start >= span.end) {
    throw std::invalid_argument(std::string(phrase.name) + ": its span ends before it starts");
  }
  return span;
}

std::vector<Clip> PlanClips(std::span<const speech::Phrase> phrases,
                            std::span<const PhraseWording> wordings) {
  std::vector<SampleSpan> spans;
  for (const auto& phrase : phrases) spans.push_back(SpanOf(phrase));

  for (const auto& wording : wordings) {
    const bool known = std::any_of(phrases.begin(), phrases.end(), [&](const auto& phrase) {
      return phrase.name == wording.phrase;
    });
    if (!known) {
      throw LayoutError("wording for \"" + std::string(wording.phrase) +
                        "\", which is no phrase");
    }
  }

  std::vector<Clip> clips;
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    const std::string name(phrases[i].name);
    std::vector<SampleSpan> inner;
    for (std::size_t j = 0; j < phrases.size(); ++j) {
      if (j == i) continue;
      // Two equal spans would each contain the other, so they are rejected before the containment
      // test.
      if (spans[i] == spans[j]) {
        throw LayoutError(name + " and " + std::string(phrases[j].name) +
                          " have the same span");
      }
      // Every span nested at any depth is collected, not only direct children.
      if (spans[i].Contains(spans[j])) {
        inner.push_back(spans[j]);
      } else if (Overlap(spans[i], spans[j]) && !spans[j].Contains(spans[i])) {
        throw LayoutError(name + " and " + std::string(phrases[j].name) + " overlap");
      }
    }
    std::sort(inner.begin(), inner.end(),
              [](const SampleSpan& a, const SampleSpan& b) { return a.start < b.start; });

    // The gaps of this span that no inner span covers.
    std::vector<SampleSpan> gaps;
    std::int64_t cursor = spans[i].start;
    for (const auto& span : inner) {
      if (span.start > cursor) gaps.push_back({cursor, span.start});
      // Taking the maximum keeps the cursor from moving back past an outer span when a deeper one
      // ends earlier. For outer 0-100 with inner spans 10-40, 20-30 and 60-70, the gaps are 0-10,
      // 40-60 and 70-100.
      cursor = std::max(cursor, span.end);
    }
    if (cursor < spans[i].end) gaps.push_back({cursor, spans[i].end});

    const PhraseWording* wording = FindWording(wordings, phrases[i].name);
    if (wording == nullptr) throw LayoutError(name + " has no wording");
    if (wording->pieces.size() != gaps.size()) {
      throw LayoutError(name + " has " + std::to_string(wording->pieces.size()) +
                        " pieces of wording for " + std::to_string(gaps.size()) +
                        " gaps in its span");
    }
    for (std::size_t k = 0; k < gaps.size(); ++k) {
      std::string label = name;
      // A phrase split into pieces gets a label such as "NAME 2/3". A phrase fully covered by
      // inner spans has no gaps, needs zero pieces and yields no clip.
      if (gaps.size() > 1) {
        label += " " + std::to_string(k + 1) + "/" + std::to_string(gaps.size());
      }
      clips.push_back({std::move(label), wording->pieces[k], gaps[k]});
    }
  }

  std::sort(clips.begin(), clips.end(),
            [](const Clip& a, const Clip& b) { return a.span.start < b.span.start; });
  for (std::size_t k = 1; k < clips.size(); ++k) {
    // Equal ends and starts are allowed, so neighbouring clips may touch.
    if (clips[k].span.start < clips[k - 1].span.end) {
      throw LayoutError(clips[k - 1].label + " and " + clips[k].label + " overlap");
    }
  }
  return clips;
}

}  // namespace pinorama::speechgen
