#include "platform/posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/file_system_contract.h"

namespace pinorama::platform {
namespace {

const FileError kExists{FileErrorKind::AlreadyExists, EEXIST};
const FileError kDiskFull{FileErrorKind::DiskFull, ENOSPC};
const FileError kFolder{FileErrorKind::NotAFile, EISDIR};
const FileError kNotAFile{FileErrorKind::NotAFile, ENXIO};

struct PosixFiles {
  using Files = PosixFileSystem;
  static constexpr int kNotFound = ENOENT;
  static constexpr int kExists = EEXIST;
  static constexpr int kFolder = EISDIR;
  static constexpr FileError kNoSuchHandle{FileErrorKind::Other, EBADF};
  static constexpr FileError kReadOnly{FileErrorKind::Other, EBADF};
  static constexpr FileError kPastTheEnd{FileErrorKind::Other, EIO};
};
INSTANTIATE_TYPED_TEST_SUITE_P(Posix, FileSystemContractTest, PosixFiles);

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

// What only POSIX systems have: devices, named pipes, links, modes.
class PosixFileSystemTest : public FileSystemContractTest<PosixFiles> {};

// A new results file is never executable or group-writable, whatever the
// umask lets through.
TEST_F(PosixFileSystemTest, ANewFileIsReadableButNotExecutable) {
  const std::string path = PathOf("result.txt");
  int handle = -1;
  ASSERT_FALSE(files_.Open(path, OpenMode::CreateNew, handle));
  EXPECT_FALSE(files_.Close(handle));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777 & ~0644u, 0u);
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
  EXPECT_EQ(files_.Open(nowhere, OpenMode::CreateNew, handle), (FileError{FileErrorKind::NotFound, ENOENT}));
}

}  // namespace
}  // namespace pinorama::platform
