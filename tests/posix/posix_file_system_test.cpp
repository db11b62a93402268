#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pinorama::platform {
namespace {

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pinorama-fs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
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
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, CreateWriteAppendSizeTruncate) {
  const std::string path = PathOf("result.txt");
  int handle = -1;
  ASSERT_EQ(files_.Open(path, OpenMode::CreateNew, handle), 0);
  EXPECT_EQ(files_.Write(handle, "abc\r\n", 5), 0);
  EXPECT_EQ(files_.Sync(handle), 0);
  EXPECT_EQ(files_.Close(handle), 0);

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777 & ~0644u, 0u);  // never executable or group-writable

  int again = -1;
  EXPECT_EQ(files_.Open(path, OpenMode::CreateNew, again), EEXIST);

  ASSERT_EQ(files_.Open(path, OpenMode::Append, handle), 0);
  uint64_t size = 0;
  EXPECT_EQ(files_.Size(handle, size), 0);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(files_.Write(handle, "de", 2), 0);
  EXPECT_EQ(files_.Truncate(handle, 6), 0);
  EXPECT_EQ(files_.Size(handle, size), 0);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(files_.Close(handle), 0);
  EXPECT_EQ(Contents(path), std::string("abc\r\nd"));

  ASSERT_EQ(files_.Open(path, OpenMode::Read, handle), 0);
  EXPECT_EQ(files_.Write(handle, "x", 1), EBADF);
  EXPECT_EQ(files_.Close(handle), 0);
}

TEST_F(PosixFileSystemTest, FailuresComeBackAsErrno) {
  int handle = -1;
  EXPECT_EQ(files_.Open(PathOf("missing.txt"), OpenMode::Append, handle), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(PathOf("missing.txt")));
  EXPECT_EQ(files_.Open(PathOf("missing.txt"), OpenMode::Read, handle), ENOENT);

  const std::string full = PathOf("full.txt");
  ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
  ASSERT_EQ(files_.Open(full, OpenMode::Append, handle), 0);
  EXPECT_EQ(files_.Write(handle, "data", 4), ENOSPC);
  EXPECT_EQ(files_.Close(handle), 0);

  EXPECT_EQ(files_.Close(-1), EBADF);
  uint64_t size = 0;
  EXPECT_EQ(files_.Size(-1, size), EBADF);
}

TEST_F(PosixFileSystemTest, ReadAtReadsBackWhatIsThere) {
  const std::string path = PathOf("result.txt");
  int handle = -1;
  ASSERT_EQ(files_.Open(path, OpenMode::CreateNew, handle), 0);
  ASSERT_EQ(files_.Close(handle), 0);
  ASSERT_EQ(files_.Open(path, OpenMode::Append, handle), 0);
  ASSERT_EQ(files_.Write(handle, "abc", 3), 0);
  char last = 0;
  EXPECT_EQ(files_.ReadAt(handle, 2, &last, 1), 0);
  EXPECT_EQ(last, 'c');
  EXPECT_EQ(files_.ReadAt(handle, 3, &last, 1), EIO);
  EXPECT_EQ(files_.Close(handle), 0);
}

// Opening never waits for the other end of a named pipe: in every mode it
// is refused as no file to keep results in, and left where it is.
TEST_F(PosixFileSystemTest, ANamedPipeIsRefusedAtOnce) {
  const std::string pipe = PathOf("result.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  for (const OpenMode mode : {OpenMode::Read, OpenMode::CreateNew, OpenMode::Append}) {
    int handle = -1;
    const int expected = mode == OpenMode::CreateNew ? EEXIST : ENXIO;
    EXPECT_EQ(files_.Open(pipe, mode, handle), expected) << static_cast<int>(mode);
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));

  int handle = -1;
  EXPECT_EQ(files_.Open(dir_.string(), OpenMode::Read, handle), EISDIR);
}

TEST_F(PosixFileSystemTest, CreatingThroughALinkMakesTheFileItPointsTo) {
  const std::string link = PathOf("result.txt");
  ASSERT_EQ(::symlink("target.txt", link.c_str()), 0);
  int handle = -1;
  ASSERT_EQ(files_.Open(link, OpenMode::CreateNew, handle), 0);
  EXPECT_EQ(files_.Close(handle), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_regular_file(PathOf("target.txt")));
  // Now that the target is there, the link is an existing file like any other.
  EXPECT_EQ(files_.Open(link, OpenMode::CreateNew, handle), EEXIST);

  // A link to a folder that is not there is no file to make.
  const std::string nowhere = PathOf("nowhere.txt");
  ASSERT_EQ(::symlink("missing/target.txt", nowhere.c_str()), 0);
  EXPECT_EQ(files_.Open(nowhere, OpenMode::CreateNew, handle), ENOENT);
}

}  // namespace
}  // namespace pinorama::platform
