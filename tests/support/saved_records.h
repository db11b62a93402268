// Reads back a results file that several games saved into at once: after
// `head`, nothing but whole records "1//1//2000//", "0//0//", "G<game>//<n>//"
// (CR LF after each line), each game's numbered 0, 1, 2... in order.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace pinorama::testing {

// Empty when the file is as described with `recordsEach` records of each of
// `games` games; otherwise what is wrong.
inline std::string CheckSavedRecords(const std::string& text, const std::string& head, int games,
                                     int recordsEach) {
  if (text.compare(0, head.size(), head) != 0) return "the file does not start as before";
  const std::regex record("1//1//2000//\r\n0//0//\r\nG([0-9]+)//([0-9]+)//\r\n");
  std::vector<int> next(static_cast<size_t>(games), 0);
  auto at = text.cbegin() + static_cast<std::ptrdiff_t>(head.size());
  std::smatch match;
  while (at != text.cend()) {
    const auto offset = std::to_string(at - text.cbegin());
    if (!std::regex_search(at, text.cend(), match, record,
                           std::regex_constants::match_continuous)) {
      return "no whole record at offset " + offset;
    }
    const int game = std::stoi(match[1].str());
    if (game >= games || std::stoi(match[2].str()) != next[static_cast<size_t>(game)]++) {
      return "a record out of place at offset " + offset;
    }
    at = match[0].second;
  }
  if (next != std::vector<int>(static_cast<size_t>(games), recordsEach)) return "records missing";
  return "";
}

}  // namespace pinorama::testing
