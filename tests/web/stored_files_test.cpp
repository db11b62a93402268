// result.txt in the browser's storage: the same record bytes as on disk,
// one write to the store for each record, and a store that refuses leaves
// every earlier record as it was.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "game/results_file.h"
#include "platform/web/stored_files.h"

namespace pinorama::platform {
namespace {

// An in-memory FileStore. Tests make Load fail through unreadable and make Store fail with a
// chosen error through refusal. writes counts every Store call, refused ones included.
class MemoryStore final : public FileStore {
 public:
  FileError Load(const std::string& name, std::optional<std::string>& bytes) override {
    // The failure comes before the lookup, so bytes is left as the caller passed it.
    if (unreadable) return FileError{FileErrorKind::AccessDenied, 13};
    const auto found = files.find(name);
    if (found == files.end()) {
      // A missing name is a success with an empty optional, which keeps "not there" distinct from
      // "could not read".
      bytes.reset();
    } else {
      bytes = found->second;
    }
    return {};
  }
  FileError Store(const std::string& name, const std::string& bytes) override {
    // The count comes before the refusal check, so a refused write still counts as an attempt.
    ++writes;
    if (refusal) return *refusal;
    files[name] = bytes;
    return {};
  }

  std::map<std::string, std::string> files;
  std::optional<FileError> refusal;
  bool unreadable = false;
  int writes = 0;
};

const game::ResultRecord kAna{9, 3, 2009, 14, 5, "Ana", 497};
const std::string kAnaBytes = "9//3//2009//\r\n14//5//\r\nAna//497//\r\n";

// Follows the game's sequence for saving one record. It probes the file; if the file is NotFound
// it creates it, and any other probe error is returned. Then it appends the formatted record. A
// FileError tests true only when it holds an error, which is how if and ASSERT_FALSE read it here.
platform::FileError Save(FileSystem& files, const game::ResultRecord& record) {
  if (const FileError probe = game::ProbeResultsFile(files, game::kResultsFileName);
      probe.kind == FileErrorKind::NotFound) {
    if (const FileError created = game::CreateResultsFile(files, game::kResultsFileName)) return created;
  } else if (probe) {
    return probe;
  }
  return game::AppendRecord(files, game::kResultsFileName, game::FormatRecord(record));
}

TEST(StoredFilesTest, RecordsAreStoredWithTheirBytesAndAppended) {
  MemoryStore store;
  StoredFileSystem files(store);
  ASSERT_FALSE(Save(files, kAna));
  EXPECT_EQ(kAnaBytes, store.files["result.txt"]);
  // Taken after the first save, so creating the file is excluded and the second save, on an
  // existing file, must make exactly one Store.
  const int writesBefore = store.writes;
  game::ResultRecord bia = kAna;
  bia.name = "Bia";
  bia.score = 12;
  ASSERT_FALSE(Save(files, bia));
  // The second record follows the first one's bytes unchanged: an append, not a rewrite.
  EXPECT_EQ(kAnaBytes + "9//3//2009//\r\n14//5//\r\nBia//12//\r\n", store.files["result.txt"]);
  EXPECT_EQ(1, store.writes - writesBefore) << "one write for the record";
}

// Each case starts with Ana's record already stored. Save must return exactly the store's refusal,
// and the stored bytes must not change.
TEST(StoredFilesTest, ARefusedWriteLosesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    FileError refusal;
  } const cases[] = {
      {"over the quota", {FileErrorKind::DiskFull, 28}},
      {"no storage in a private window", {FileErrorKind::AccessDenied, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStore store;
    store.files["result.txt"] = kAnaBytes;
    StoredFileSystem files(store);
    // The refusal is set only after the file system is built, so only writes made by Save are
    // refused.
    store.refusal = c.refusal;
    EXPECT_EQ(c.refusal, Save(files, kAna));
    EXPECT_EQ(kAnaBytes, store.files["result.txt"]);
  }
}

// If a failed Load were taken for a missing file, Save would go on to create one. Instead both
// Open and Save's probe must report AccessDenied, and nothing may be stored.
TEST(StoredFilesTest, AStoreThatCannotBeReadIsAnErrorNotAMissingFile) {
  MemoryStore store;
  store.unreadable = true;
  StoredFileSystem files(store);
  int handle = 0;
  EXPECT_EQ(FileErrorKind::AccessDenied, files.Open("result.txt", OpenMode::Read, handle).kind);
  EXPECT_EQ(FileErrorKind::AccessDenied, Save(files, kAna).kind);
  EXPECT_TRUE(store.files.empty());
}

TEST(StoredFilesTest, HandlesAndReadsStayInBounds) {
  MemoryStore store;
  store.files["result.txt"] = "abc";
  StoredFileSystem files(store);
  int reader = 0;
  ASSERT_FALSE(files.Open("result.txt", OpenMode::Read, reader));
  char bytes[4] = {};
  // Offset 1 plus 2 bytes ends exactly at the size of 3, so this read succeeds and fills the first
  // two bytes.
  EXPECT_FALSE(files.ReadAt(reader, 1, bytes, 2));
  EXPECT_EQ(std::string("bc"), std::string(bytes, 2));
  // Offset 2 plus 2 bytes ends at 4, past the size of 3: the read fails with Other and returns
  // nothing short.
  EXPECT_EQ(FileErrorKind::Other, files.ReadAt(reader, 2, bytes, 2).kind);
  // An offset at the top of uint64_t, where offset plus length overflows, must still be reported
  // as Other.
  EXPECT_EQ(FileErrorKind::Other, files.ReadAt(reader, ~uint64_t{0}, bytes, 1).kind);
  // A handle opened for reading refuses writes.
  EXPECT_EQ(FileErrorKind::AccessDenied, files.Write(reader, "x", 1).kind);
  int other = 0;
  // CreateNew does not overwrite an existing name, and Append does not create a missing one.
  EXPECT_EQ(FileErrorKind::AlreadyExists, files.Open("result.txt", OpenMode::CreateNew, other).kind);
  EXPECT_EQ(FileErrorKind::NotFound, files.Open("missing.txt", OpenMode::Append, other).kind);
  // The first Close succeeds; after that the handle is dead, so a second Close or a Write reports
  // Other.
  EXPECT_FALSE(files.Close(reader));
  EXPECT_EQ(FileErrorKind::Other, files.Close(reader).kind);
  EXPECT_EQ(FileErrorKind::Other, files.Write(reader, "x", 1).kind);
  // None of the failed calls above changed the stored bytes.
  EXPECT_EQ("abc", store.files["result.txt"]);
}

}  // namespace
}  // namespace pinorama::platform
