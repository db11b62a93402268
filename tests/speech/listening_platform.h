// A headless platform that also notes what the screen showed whenever a
// phrase started, so that tests can follow a run the way a player does: by
// what is heard, what is shown meanwhile and what beeps.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "speech/phrases.h"

namespace pinorama::testing {

// The non-blank rows of the screen, trailing blanks cut, joined with '|'.
inline std::string ScreenText(const console::Console& console) {
  if (console.Screen.CharPlane.empty()) return "";
  std::vector<std::string> rows;
  for (int y = 0; y < console::ScreenBuffer::Rows; ++y) {
    std::string row = console.Screen.RowText(y);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& row : rows) {
    if (!text.empty()) text += '|';
    text += row;
  }
  return text;
}

inline std::string PhraseName(long from, long to) {
  for (const speech::Phrase& phrase : speech::kAllPhrases) {
    if (std::stol(std::string(phrase.start)) == from && std::stol(std::string(phrase.end)) == to) {
      return std::string(phrase.name);
    }
  }
  return "span " + std::to_string(from) + "-" + std::to_string(to);
}

class ListeningPlatform : public platform::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;

  // Set once the console exists.
  const console::Console* watched = nullptr;
  unsigned lastReplyCapacity = 0;
  // Successive answers of LocalNow; the last one repeats.  Empty: the
  // options' time.
  std::vector<platform::LocalDateTime> clock;

  unsigned SendSpeechCommand(const char* command, char* reply, unsigned replyCapacity) override {
    lastReplyCapacity = replyCapacity;
    const size_t spans = Spans().size();
    const unsigned result = HeadlessPlatform::SendSpeechCommand(command, reply, replyCapacity);
    if (Spans().size() > spans) {
      screens_[Log().size() - 1] = watched != nullptr ? ScreenText(*watched) : "";
    }
    return result;
  }

  platform::LocalDateTime LocalNow() override {
    if (clock.empty()) return HeadlessPlatform::LocalNow();
    const platform::LocalDateTime now = clock.front();
    if (clock.size() > 1) clock.erase(clock.begin());
    return now;
  }

  // In order: "<phrase> [<screen while it played>]", "tone <hz>" (to the
  // nearest 10 Hz),
  // "tone stop" and "sleep <ms>"; everything else is left out.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    size_t span = 0;
    for (size_t i = 0; i < Log().size(); ++i) {
      const std::string& what = Log()[i].what;
      if (const auto screen = screens_.find(i); screen != screens_.end()) {
        const platform::SpanPlayed& played = Spans()[span++];
        events.push_back(PhraseName(played.from, played.to) + " [" + screen->second + "]");
      } else if (what == "tone stop" || what.starts_with("sleep ")) {
        events.push_back(what);
      } else if (what.starts_with("tone ")) {
        // The frequency is measured from the wave's whole-sample periods:
        // 500 Hz comes back as 501.  The nearest 10 Hz is what was asked.
        const int hz = std::stoi(what.substr(5));
        events.push_back("tone " + std::to_string((hz + 5) / 10 * 10));
      }
    }
    return events;
  }

  // The names of the phrases heard, in order.
  std::vector<std::string> Heard() const {
    std::vector<std::string> names;
    for (const platform::SpanPlayed& played : Spans()) names.push_back(PhraseName(played.from, played.to));
    return names;
  }

 private:
  std::map<size_t, std::string> screens_;  // by index of the "mci play" entry
};

}  // namespace pinorama::testing
