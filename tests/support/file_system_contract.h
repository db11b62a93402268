// What every FileSystem must do, whichever system's files it works on: one
// typed suite, instantiated by each file system's own test with a Traits
// type that names the file system and the codes its system gives:
//
//   struct Traits {
//     using Files = ...;                  // the FileSystem under test
//     static constexpr int kNotFound, kExists, kFolder;   // Open's codes
//     static constexpr FileError kNoSuchHandle;  // any call on a number no Open gave
//     static constexpr FileError kReadOnly;      // a write on a Read handle
//     static constexpr FileError kPastTheEnd;    // ReadAt beyond the end
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, FileSystemContractTest, Traits);
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/results_file.h"
#include "platform/file_system.h"
#include "tests/support/saved_records.h"

namespace pinorama::platform {

template <typename Traits>
class FileSystemContractTest : public ::testing::Test {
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
  typename Traits::Files files_;
};
TYPED_TEST_SUITE_P(FileSystemContractTest);

TYPED_TEST_P(FileSystemContractTest, CreateWriteAppendSizeTruncate) {
  auto& files = this->files_;
  const std::string path = this->PathOf("result.txt");
  int handle = -1;
  ASSERT_FALSE(files.Open(path, OpenMode::CreateNew, handle));
  EXPECT_FALSE(files.Write(handle, "abc\r\n", 5));
  EXPECT_FALSE(files.Sync(handle));
  EXPECT_FALSE(files.Close(handle));

  int again = -1;
  EXPECT_EQ(files.Open(path, OpenMode::CreateNew, again),
            (FileError{FileErrorKind::AlreadyExists, TypeParam::kExists}));

  // Appending writes at the end; cutting back a failed record leaves what
  // was there before, and a later write goes on at the new end.
  ASSERT_FALSE(files.Open(path, OpenMode::Append, handle));
  uint64_t size = 0;
  EXPECT_FALSE(files.Size(handle, size));
  EXPECT_EQ(size, 5u);
  EXPECT_FALSE(files.Write(handle, "defg", 4));
  EXPECT_FALSE(files.Truncate(handle, 6));
  EXPECT_FALSE(files.Size(handle, size));
  EXPECT_EQ(size, 6u);
  EXPECT_FALSE(files.Write(handle, "X", 1));
  char last = 0;
  EXPECT_FALSE(files.ReadAt(handle, 6, &last, 1));
  EXPECT_EQ(last, 'X');
  EXPECT_FALSE(files.Close(handle));
  EXPECT_EQ(this->Contents(path), std::string("abc\r\ndX"));

  // Reading back what is there, and no further.
  ASSERT_FALSE(files.Open(path, OpenMode::Append, handle));
  char back[3] = {};
  EXPECT_FALSE(files.ReadAt(handle, 4, back, 3));
  EXPECT_EQ(std::string(back, 3), "\ndX");
  EXPECT_EQ(files.ReadAt(handle, 5, back, 3), TypeParam::kPastTheEnd);
  EXPECT_EQ(files.ReadAt(handle, 7, &last, 1), TypeParam::kPastTheEnd);
  EXPECT_FALSE(files.Close(handle));

  // A handle for reading writes nothing.
  ASSERT_FALSE(files.Open(path, OpenMode::Read, handle));
  EXPECT_EQ(files.Write(handle, "x", 1), TypeParam::kReadOnly);
  EXPECT_FALSE(files.Close(handle));
  EXPECT_EQ(this->Contents(path), std::string("abc\r\ndX"));
}

TYPED_TEST_P(FileSystemContractTest, FailuresComeBackWithTheirKindAndCode) {
  auto& files = this->files_;
  const FileError notFound{FileErrorKind::NotFound, TypeParam::kNotFound};
  int handle = -1;
  EXPECT_EQ(files.Open(this->PathOf("missing.txt"), OpenMode::Append, handle), notFound);
  EXPECT_FALSE(std::filesystem::exists(this->PathOf("missing.txt")));
  EXPECT_EQ(files.Open(this->PathOf("missing.txt"), OpenMode::Read, handle), notFound);
  EXPECT_EQ(files.Open(this->PathOf("no-such-folder/result.txt"), OpenMode::CreateNew, handle).kind,
            FileErrorKind::NotFound);
  // A folder is no file to keep results in, in any mode.
  std::filesystem::create_directory(this->PathOf("a-folder"));
  for (const OpenMode mode : {OpenMode::Read, OpenMode::Append}) {
    EXPECT_EQ(files.Open(this->PathOf("a-folder"), mode, handle),
              (FileError{FileErrorKind::NotAFile, TypeParam::kFolder}))
        << static_cast<int>(mode);
  }

  for (const int unknown : {-1, 12345}) {
    EXPECT_EQ(files.Write(unknown, "x", 1), TypeParam::kNoSuchHandle) << unknown;
    EXPECT_EQ(files.Close(unknown), TypeParam::kNoSuchHandle) << unknown;
    uint64_t size = 0;
    EXPECT_EQ(files.Size(unknown, size), TypeParam::kNoSuchHandle) << unknown;
  }
}

// Games saving into one file at the same moment, each through its own
// file system and handles, many times each: every record is saved, whole,
// on lines of its own and in each game's order.  An append holds the file
// only for itself, so the others wait their turn rather than fail, and a
// reader (the check for the file before a save) is never turned away
// meanwhile.
TYPED_TEST_P(FileSystemContractTest, GamesSavingAtOnceLeaveEveryRecordWhole) {
  constexpr int kGames = 6;
  constexpr int kRecordsEach = 20;
  const std::string path = this->PathOf("result.txt");
  std::ofstream(path, std::ios::binary) << "Ze//100//";
  std::atomic<int> failures{0};
  std::latch start(kGames);
  std::vector<std::thread> games;
  for (int game = 0; game < kGames; ++game) {
    games.emplace_back([&, game] {
      typename TypeParam::Files own;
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

  EXPECT_EQ(testing::CheckSavedRecords(this->Contents(path), "Ze//100//\r\n", kGames, kRecordsEach),
            "");
}

REGISTER_TYPED_TEST_SUITE_P(FileSystemContractTest, CreateWriteAppendSizeTruncate,
                            FailuresComeBackWithTheirKindAndCode,
                            GamesSavingAtOnceLeaveEveryRecordWhole);

}  // namespace pinorama::platform
