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

const FileError kNotFound{FileErrorKind::NotFound, ENOENT};
const FileError kExists{FileErrorKind::AlreadyExists, EEXIST};
const FileError kDiskFull{FileErrorKind::DiskFull, ENOSPC};
const FileError kFolder{FileErrorKind::NotAFile, EISDIR};
const FileError kNotAFile{FileErrorKind::NotAFile, ENXIO};
const FileError kBadHandle{FileErrorKind::Other, EBADF};
const FileError kShort{FileErrorKind::Other, EIO};

// Every errno value the error box or the spoken reason tells apart has its
// kind; any other keeps its number for the box.
TEST(FileErrorFromErrnoTest, GroupsTheSystemsCodesByWhatThePlayerIsTold) {
  struct Case {
    int errnoValue;
    FileErrorKind kind;
  };
  const Case cases[] = {
      {0, FileErrorKind::None},
      {ENOENT, FileErrorKind::NotFound},
      {ENOTDIR, FileErrorKind::PathNotFound},
      {ELOOP, FileErrorKind::PathNotFound},
      {EISDIR, FileErrorKind::NotAFile},
      {ENXIO, FileErrorKind::NotAFile},
      {EACCES, FileErrorKind::AccessDenied},
      {EPERM, FileErrorKind::AccessDenied},
      {EROFS, FileErrorKind::AccessDenied},
      {ETXTBSY, FileErrorKind::InUse},
      {EWOULDBLOCK, FileErrorKind::InUse},
      {ENOSPC, FileErrorKind::DiskFull},
      {EDQUOT, FileErrorKind::DiskFull},
      {EFBIG, FileErrorKind::TooLarge},
      {EEXIST, FileErrorKind::AlreadyExists},
      {ENAMETOOLONG, FileErrorKind::InvalidName},
      {EINVAL, FileErrorKind::InvalidName},
      {EMFILE, FileErrorKind::TooManyOpenFiles},
      {ENFILE, FileErrorKind::TooManyOpenFiles},
      {EIO, FileErrorKind::Other},
      {EBADF, FileErrorKind::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileErrorFromErrno(c.errnoValue), (FileError{c.kind, c.errnoValue})) << c.errnoValue;
  }
}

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
  ASSERT_FALSE(files_.Open(path, OpenMode::CreateNew, handle));
  EXPECT_FALSE(files_.Write(handle, "abc\r\n", 5));
  EXPECT_FALSE(files_.Sync(handle));
  EXPECT_FALSE(files_.Close(handle));

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777 & ~0644u, 0u);  // never executable or group-writable

  int again = -1;
  EXPECT_EQ(files_.Open(path, OpenMode::CreateNew, again), kExists);

  ASSERT_FALSE(files_.Open(path, OpenMode::Append, handle));
  uint64_t size = 0;
  EXPECT_FALSE(files_.Size(handle, size));
  EXPECT_EQ(size, 5u);
  EXPECT_FALSE(files_.Write(handle, "de", 2));
  EXPECT_FALSE(files_.Truncate(handle, 6));
  EXPECT_FALSE(files_.Size(handle, size));
  EXPECT_EQ(size, 6u);
  EXPECT_FALSE(files_.Close(handle));
  EXPECT_EQ(Contents(path), std::string("abc\r\nd"));

  ASSERT_FALSE(files_.Open(path, OpenMode::Read, handle));
  EXPECT_EQ(files_.Write(handle, "x", 1), kBadHandle);
  EXPECT_FALSE(files_.Close(handle));
}

TEST_F(PosixFileSystemTest, FailuresComeBackWithTheirKindAndCode) {
  int handle = -1;
  EXPECT_EQ(files_.Open(PathOf("missing.txt"), OpenMode::Append, handle), kNotFound);
  EXPECT_FALSE(std::filesystem::exists(PathOf("missing.txt")));
  EXPECT_EQ(files_.Open(PathOf("missing.txt"), OpenMode::Read, handle), kNotFound);

  const std::string full = PathOf("full.txt");
  ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
  ASSERT_FALSE(files_.Open(full, OpenMode::Append, handle));
  EXPECT_EQ(files_.Write(handle, "data", 4), kDiskFull);
  EXPECT_FALSE(files_.Close(handle));

  EXPECT_EQ(files_.Close(-1), kBadHandle);
  uint64_t size = 0;
  EXPECT_EQ(files_.Size(-1, size), kBadHandle);
}

TEST_F(PosixFileSystemTest, ReadAtReadsBackWhatIsThere) {
  const std::string path = PathOf("result.txt");
  int handle = -1;
  ASSERT_FALSE(files_.Open(path, OpenMode::CreateNew, handle));
  ASSERT_FALSE(files_.Close(handle));
  ASSERT_FALSE(files_.Open(path, OpenMode::Append, handle));
  ASSERT_FALSE(files_.Write(handle, "abc", 3));
  char last = 0;
  EXPECT_FALSE(files_.ReadAt(handle, 2, &last, 1));
  EXPECT_EQ(last, 'c');
  EXPECT_EQ(files_.ReadAt(handle, 3, &last, 1), kShort);
  EXPECT_FALSE(files_.Close(handle));
}

// Opening never waits for the other end of a named pipe: in every mode it
// is refused as no file to keep results in, and left where it is.
TEST_F(PosixFileSystemTest, ANamedPipeIsRefusedAtOnce) {
  const std::string pipe = PathOf("result.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  for (const OpenMode mode : {OpenMode::Read, OpenMode::CreateNew, OpenMode::Append}) {
    int handle = -1;
    const FileError expected = mode == OpenMode::CreateNew ? kExists : kNotAFile;
    EXPECT_EQ(files_.Open(pipe, mode, handle), expected) << static_cast<int>(mode);
  }
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));

  int handle = -1;
  EXPECT_EQ(files_.Open(dir_.string(), OpenMode::Read, handle), kFolder);
}

// What stands in the results file's place decides how an append ends: the
// null device takes the record (it has nothing to sync, which is no
// failure), a full device fails the write, and what is no file is refused
// at the open.
TEST_F(PosixFileSystemTest, AnAppendEndsAsWhatStandsInTheFilesPlaceAllows) {
  struct Case {
    const char* name;
    void (*prepare)(const std::string& path);
    FileError open, write, sync;
  };
  const Case cases[] = {
      {"null device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0); },
       {}, {}, {}},
      {"full device", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/full", p.c_str()), 0); },
       {}, kDiskFull, {}},
      {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       kNotAFile, {}, {}},
      {"folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); },
       kFolder, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf(c.name);
    c.prepare(path);
    int handle = -1;
    ASSERT_EQ(files_.Open(path, OpenMode::Append, handle), c.open);
    if (c.open) continue;
    EXPECT_EQ(files_.Write(handle, "1//2//\r\n", 8), c.write);
    EXPECT_EQ(files_.Sync(handle), c.sync);
    EXPECT_FALSE(files_.Close(handle));
  }
}

TEST_F(PosixFileSystemTest, CreatingThroughALinkMakesTheFileItPointsTo) {
  const std::string link = PathOf("result.txt");
  ASSERT_EQ(::symlink("target.txt", link.c_str()), 0);
  int handle = -1;
  ASSERT_FALSE(files_.Open(link, OpenMode::CreateNew, handle));
  EXPECT_FALSE(files_.Close(handle));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::is_regular_file(PathOf("target.txt")));
  // Now that the target is there, the link is an existing file like any other.
  EXPECT_EQ(files_.Open(link, OpenMode::CreateNew, handle), kExists);

  // A link to a folder that is not there is no file to make.
  const std::string nowhere = PathOf("nowhere.txt");
  ASSERT_EQ(::symlink("missing/target.txt", nowhere.c_str()), 0);
  EXPECT_EQ(files_.Open(nowhere, OpenMode::CreateNew, handle), kNotFound);
}

}  // namespace
}  // namespace pinorama::platform
