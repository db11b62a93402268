// result.txt: one record of three lines (date, time, player) appended for
// every saved game.  Every operation answers 0 or an errno value; reporting
// is the caller's.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace pinorama::game {

inline constexpr const char* kResultsFileName = "result.txt";

struct ResultRecord {
  unsigned day = 0, month = 0, year = 0;
  unsigned hour = 0, minute = 0;
  std::string name;  // as typed, byte for byte
  int32_t score = 0;
};

// The three lines, each field followed by "//" and each line by CR LF:
// "9//3//2009//", "14//5//", "JOGADOR//57//".
std::array<std::string, 3> FormatRecord(const ResultRecord& record);

// Opens the file for reading and closes it again: 0 when it is there,
// ENOENT when there is no such file, another errno when it cannot be read.
int ProbeResultsFile(platform::FileSystem& files, const std::string& path);

// Creates the file empty.  A file that appeared meanwhile is left as it is.
int CreateResultsFile(platform::FileSystem& files, const std::string& path);

// Appends the lines through one open and one write, on a line of their own,
// and makes them durable before answering 0.  On any failure the file is cut back to its length before the
// record, so a record is either wholly there or not at all.
int AppendRecord(platform::FileSystem& files, const std::string& path,
                 const std::array<std::string, 3>& lines);

}  // namespace pinorama::game
