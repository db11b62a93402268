#include "platform/win32/win32_file_system.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <latch>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "game/results_file.h"
#include "tests/support/saved_records.h"

namespace pinorama::platform {
namespace {

class Win32FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pinorama-fs-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(std::filesystem::create_directory(dir_));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string PathOf(const char* name) const { return (dir_ / name).string(); }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir_;
  Win32FileSystem files_;
};

TEST_F(Win32FileSystemTest, CreateWriteAppendSizeTruncate) {
  const std::string path = PathOf("result.txt");
  int handle = -1;
  ASSERT_FALSE(files_.Open(path, OpenMode::CreateNew, handle));
  EXPECT_FALSE(files_.Write(handle, "abc\r\n", 5));
  EXPECT_FALSE(files_.Sync(handle));
  EXPECT_FALSE(files_.Close(handle));

  int again = -1;
  EXPECT_EQ(files_.Open(path, OpenMode::CreateNew, again).kind, FileErrorKind::AlreadyExists);

  // Appending writes at the end; cutting back a failed record leaves what
  // was there before, and a later write goes on at the new end.
  ASSERT_FALSE(files_.Open(path, OpenMode::Append, handle));
  uint64_t size = 0;
  EXPECT_FALSE(files_.Size(handle, size));
  EXPECT_EQ(size, 5u);
  EXPECT_FALSE(files_.Write(handle, "defg", 4));
  EXPECT_FALSE(files_.Truncate(handle, 6));
  EXPECT_FALSE(files_.Size(handle, size));
  EXPECT_EQ(size, 6u);
  EXPECT_FALSE(files_.Write(handle, "X", 1));
  EXPECT_FALSE(files_.Close(handle));
  EXPECT_EQ(Contents(path), std::string("abc\r\ndX"));

  // Reading back what is there, and no further.
  ASSERT_FALSE(files_.Open(path, OpenMode::Append, handle));
  char back[3] = {};
  EXPECT_FALSE(files_.ReadAt(handle, 4, back, 3));
  EXPECT_EQ(std::string(back, 3), "\ndX");
  EXPECT_EQ(files_.ReadAt(handle, 5, back, 3).code, ERROR_HANDLE_EOF);
  EXPECT_FALSE(files_.Close(handle));

  ASSERT_FALSE(files_.Open(path, OpenMode::Read, handle));
  EXPECT_TRUE(files_.Write(handle, "x", 1));
  EXPECT_FALSE(files_.Close(handle));
  EXPECT_EQ(Contents(path), std::string("abc\r\ndX"));
}

TEST_F(Win32FileSystemTest, FailuresComeBackWithTheirKindAndCode) {
  int handle = -1;
  EXPECT_EQ(files_.Open(PathOf("missing.txt"), OpenMode::Append, handle).kind, FileErrorKind::NotFound);
  EXPECT_FALSE(std::filesystem::exists(PathOf("missing.txt")));
  EXPECT_EQ(files_.Open(PathOf("missing.txt"), OpenMode::Read, handle).kind, FileErrorKind::NotFound);
  EXPECT_EQ(files_.Open(PathOf("no-such-folder/result.txt"), OpenMode::CreateNew, handle).kind, FileErrorKind::NotFound);
  std::filesystem::create_directory(PathOf("a-folder"));
  EXPECT_EQ(files_.Open(PathOf("a-folder"), OpenMode::Append, handle).kind, FileErrorKind::NotAFile);

  EXPECT_EQ(files_.Write(12345, "x", 1).code, ERROR_INVALID_HANDLE);
  EXPECT_EQ(files_.Close(12345).code, ERROR_INVALID_HANDLE);
  uint64_t size = 0;
  EXPECT_EQ(files_.Size(12345, size).code, ERROR_INVALID_HANDLE);
}

// Games saving into one file at the same moment, each through its own
// handles, many times each: every record is saved, whole, on lines of its
// own and in each game's order.  An append holds the file only for itself,
// so the others wait their turn rather than fail, and a reader (the check
// for the file before a save) is never turned away meanwhile.
TEST_F(Win32FileSystemTest, GamesSavingAtOnceLeaveEveryRecordWhole) {
  constexpr int kGames = 6;
  constexpr int kRecordsEach = 20;
  const std::string path = PathOf("result.txt");
  std::ofstream(path, std::ios::binary) << "Ze//100//";
  std::atomic<int> failures{0};
  std::latch start(kGames);
  std::vector<std::thread> games;
  for (int game = 0; game < kGames; ++game) {
    games.emplace_back([&, game] {
      Win32FileSystem own;
      std::string name = "G";
      name += std::to_string(game);
      start.arrive_and_wait();
      for (int n = 0; n < kRecordsEach; ++n) {
        if (game::ProbeResultsFile(own, path)) ++failures;
        const game::ResultRecord record{1, 1, 2000, 0, 0, name, n};
        if (game::AppendRecord(own, path, game::FormatRecord(record))) ++failures;
      }
    });
  }
  for (std::thread& game : games) game.join();
  EXPECT_EQ(failures.load(), 0);

  EXPECT_EQ(testing::CheckSavedRecords(Contents(path), "Ze//100//\r\n", kGames, kRecordsEach),
            "");
}

}  // namespace
}  // namespace pinorama::platform
