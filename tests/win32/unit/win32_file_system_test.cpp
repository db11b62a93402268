#include "platform/win32/win32_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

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
  ASSERT_EQ(files_.Open(path, OpenMode::CreateNew, handle), 0);
  EXPECT_EQ(files_.Write(handle, "abc\r\n", 5), 0);
  EXPECT_EQ(files_.Sync(handle), 0);
  EXPECT_EQ(files_.Close(handle), 0);

  int again = -1;
  EXPECT_EQ(files_.Open(path, OpenMode::CreateNew, again), EEXIST);

  // Appending writes at the end; cutting back a failed record leaves what
  // was there before, and a later write goes on at the new end.
  ASSERT_EQ(files_.Open(path, OpenMode::Append, handle), 0);
  uint64_t size = 0;
  EXPECT_EQ(files_.Size(handle, size), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(files_.Write(handle, "defg", 4), 0);
  EXPECT_EQ(files_.Truncate(handle, 6), 0);
  EXPECT_EQ(files_.Size(handle, size), 0);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(files_.Write(handle, "X", 1), 0);
  EXPECT_EQ(files_.Close(handle), 0);
  EXPECT_EQ(Contents(path), std::string("abc\r\ndX"));

  // Reading back what is there, and no further.
  ASSERT_EQ(files_.Open(path, OpenMode::Append, handle), 0);
  char back[3] = {};
  EXPECT_EQ(files_.ReadAt(handle, 4, back, 3), 0);
  EXPECT_EQ(std::string(back, 3), "\ndX");
  EXPECT_EQ(files_.ReadAt(handle, 5, back, 3), EIO);
  EXPECT_EQ(files_.Close(handle), 0);

  ASSERT_EQ(files_.Open(path, OpenMode::Read, handle), 0);
  EXPECT_NE(files_.Write(handle, "x", 1), 0);
  EXPECT_EQ(files_.Close(handle), 0);
  EXPECT_EQ(Contents(path), std::string("abc\r\ndX"));
}

TEST_F(Win32FileSystemTest, FailuresComeBackAsErrno) {
  int handle = -1;
  EXPECT_EQ(files_.Open(PathOf("missing.txt"), OpenMode::Append, handle), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(PathOf("missing.txt")));
  EXPECT_EQ(files_.Open(PathOf("missing.txt"), OpenMode::Read, handle), ENOENT);
  EXPECT_EQ(files_.Open(PathOf("no-such-folder/result.txt"), OpenMode::CreateNew, handle), ENOENT);
  std::filesystem::create_directory(PathOf("a-folder"));
  EXPECT_EQ(files_.Open(PathOf("a-folder"), OpenMode::Append, handle), EISDIR);

  EXPECT_EQ(files_.Write(12345, "x", 1), EBADF);
  EXPECT_EQ(files_.Close(12345), EBADF);
  uint64_t size = 0;
  EXPECT_EQ(files_.Size(12345, size), EBADF);
}

}  // namespace
}  // namespace pinorama::platform
