#include "game/results_file.h"

#include <cerrno>

namespace pinorama::game {

std::array<std::string, 3> FormatRecord(const ResultRecord& record) {
  auto field = [](auto value) { return std::to_string(value) + "//"; };
  return {
      field(record.day) + field(record.month) + field(record.year) + "\r\n",
      field(record.hour) + field(record.minute) + "\r\n",
      record.name + "//" + field(record.score) + "\r\n",
  };
}

int ProbeResultsFile(platform::FileSystem& files, const std::string& path) {
  int handle = -1;
  if (const int error = files.Open(path, platform::OpenMode::Read, handle)) return error;
  return files.Close(handle);
}

int CreateResultsFile(platform::FileSystem& files, const std::string& path) {
  int handle = -1;
  const int error = files.Open(path, platform::OpenMode::CreateNew, handle);
  if (error == EEXIST) return 0;
  if (error != 0) return error;
  return files.Close(handle);
}

int AppendRecord(platform::FileSystem& files, const std::string& path,
                 const std::array<std::string, 3>& lines) {
  int handle = -1;
  if (const int error = files.Open(path, platform::OpenMode::Append, handle)) return error;

  uint64_t before = 0;
  if (const int error = files.Size(handle, before)) {
    static_cast<void>(files.Close(handle));
    return error;
  }

  // The record starts on a line of its own even when the file's last line
  // has no line end.  A file that cannot be read back is taken as it is.
  std::string text;
  char last = '\n';
  if (before > 0 && files.ReadAt(handle, before - 1, &last, 1) == 0 && last != '\n') {
    text = "\r\n";
  }
  for (const std::string& line : lines) text += line;

  // The first failure is the one reported; cutting back and closing are
  // best effort after it.
  auto fail = [&](int error) {
    static_cast<void>(files.Truncate(handle, before));
    static_cast<void>(files.Close(handle));
    return error;
  };
  // One write for the whole record: a program stopped while saving leaves
  // the record whole or not at all, never one or two of its lines.
  if (const int error = files.Write(handle, text.data(), text.size())) return fail(error);
  if (const int error = files.Sync(handle)) return fail(error);
  return files.Close(handle);
}

}  // namespace pinorama::game
