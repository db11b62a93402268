#include "game/results_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/program.h"
#include "console/error_sound.h"
#include "platform/posix/posix_file_system.h"
#include "tests/game/game_fixture.h"
#include "tests/support/saved_records.h"

namespace pinorama::game {
namespace {

using platform::FileError;
using platform::FileErrorFromErrno;
using platform::FileErrorKind;
using platform::OpenMode;
using testing::Join;
using testing::kShortBeep;

struct Killed {};

// The machine's file system with failures injected on demand.
class FaultyFileSystem : public platform::FileSystem {
 public:
  // Every Open in this mode fails with this error (errno values, as the
  // machine's file system below reports them).
  std::map<OpenMode, int> openError;
  int failingWrite = 0;  // 1 for the first Write, 0 for none
  int writeError = ENOSPC;
  // The program is killed right after this many writes (0: never).
  int killedAfterWrites = 0;
  int syncError = 0;
  std::vector<std::string> calls;
  // Filled by Sync with what onSync answers.
  std::function<size_t()> onSync;
  std::vector<size_t> syncedAt;

  FileError Open(const std::string& path, OpenMode mode, int& handle) override {
    static const std::map<OpenMode, std::string> names{
        {OpenMode::Read, "read"}, {OpenMode::CreateNew, "create"}, {OpenMode::Append, "append"}};
    calls.push_back("open " + names.at(mode));
    if (const auto error = openError.find(mode); error != openError.end()) {
      return FileErrorFromErrno(error->second);
    }
    return real_.Open(path, mode, handle);
  }
  FileError Write(int handle, const void* data, size_t size) override {
    calls.push_back("write");
    if (++writes_ == failingWrite) {
      // Half the line reaches the file before the failure.
      static_cast<void>(real_.Write(handle, data, size / 2));
      return FileErrorFromErrno(writeError);
    }
    const FileError error = real_.Write(handle, data, size);
    if (writes_ == killedAfterWrites) throw Killed{};
    return error;
  }
  FileError ReadAt(int handle, uint64_t offset, void* data, size_t size) override {
    calls.push_back("read");
    return real_.ReadAt(handle, offset, data, size);
  }
  FileError Size(int handle, uint64_t& size) override { return real_.Size(handle, size); }
  FileError Truncate(int handle, uint64_t size) override {
    calls.push_back("truncate");
    return real_.Truncate(handle, size);
  }
  FileError Sync(int handle) override {
    calls.push_back("sync");
    if (onSync) syncedAt.push_back(onSync());
    return syncError != 0 ? FileErrorFromErrno(syncError) : real_.Sync(handle);
  }
  FileError Close(int handle) override {
    calls.push_back("close");
    return real_.Close(handle);
  }

 private:
  platform::PosixFileSystem real_;
  int writes_ = 0;
};

// ---- The record and the file operations -----------------------------------

struct FormatCase {
  ResultRecord record;
  std::array<std::string, 3> lines;
};

TEST(ResultRecordTest, FieldsAreFollowedBySlashesAndLinesByCrLf) {
  const std::vector<FormatCase> cases{
      {{9, 3, 2009, 14, 5, "JOGADOR", 57}, {"9//3//2009//\r\n", "14//5//\r\n", "JOGADOR//57//\r\n"}},
      {{5, 1, 2010, 9, 7, "", 0}, {"5//1//2010//\r\n", "9//7//\r\n", "//0//\r\n"}},
      {{31, 12, 2024, 0, 0, "a//b", 1000},
       {"31//12//2024//\r\n", "0//0//\r\n", "a//b//1000//\r\n"}},
      // Bytes of the name go through untouched, blanks included.
      {{1, 1, 2000, 23, 59, " Jo\xC3o ", 7}, {"1//1//2000//\r\n", "23//59//\r\n", " Jo\xC3o //7//\r\n"}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.record.name);
    EXPECT_EQ(FormatRecord(c.record), c.lines);
  }
}

class ResultsFileTest : public ::testing::Test {
 protected:
  testing::TemporaryDirectory directory;
  FaultyFileSystem files;
  const std::array<std::string, 3> record{"9//3//2009//\r\n", "14//5//\r\n", "ANA//57//\r\n"};
  const std::string earlier = "1//2//2009//\r\n3//4//\r\nZ\xE9//9//\r\n";
};

TEST_F(ResultsFileTest, AppendKeepsEarlierRecordsByteForByte) {
  testing::WriteFile("result.txt", earlier);
  ASSERT_FALSE(AppendRecord(files, "result.txt", record));
  EXPECT_EQ(testing::ReadFile("result.txt"), earlier + record[0] + record[1] + record[2]);
  // One open and one write for the whole record, on disk before the answer.
  const std::vector<std::string> expected{"open append", "read", "write", "sync", "close"};
  EXPECT_EQ(files.calls, expected);
}

TEST_F(ResultsFileTest, AFailedRecordIsCutAwayLeavingTheFileAsItWas) {
  struct Failure {
    const char* name;
    int failingWrite;
    int syncError;
  };
  for (const Failure f : {Failure{"write", 1, 0}, Failure{"sync", 0, EIO}}) {
    SCOPED_TRACE(f.name);
    testing::WriteFile("result.txt", earlier);
    FaultyFileSystem faulty;
    faulty.failingWrite = f.failingWrite;
    faulty.syncError = f.syncError;

    const FileError error = AppendRecord(faulty, "result.txt", record);

    EXPECT_EQ(error, f.syncError != 0 ? (FileError{FileErrorKind::Other, EIO})
                                      : (FileError{FileErrorKind::DiskFull, ENOSPC}));
    EXPECT_EQ(testing::ReadFile("result.txt"), earlier);
    EXPECT_EQ(faulty.calls.back(), "close");
  }
}

// Killed at any point of the save, the program leaves the record whole or
// not at all: later records never fall out of step.
TEST_F(ResultsFileTest, AKillDuringTheSaveNeverLeavesPartOfARecord) {
  testing::WriteFile("result.txt", earlier);
  FaultyFileSystem killed;
  killed.killedAfterWrites = 1;

  EXPECT_THROW(static_cast<void>(AppendRecord(killed, "result.txt", record)), Killed);

  EXPECT_EQ(testing::ReadFile("result.txt"), earlier + record[0] + record[1] + record[2]);
}

TEST_F(ResultsFileTest, ARecordStartsOnALineOfItsOwn) {
  const std::string whole = record[0] + record[1] + record[2];
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases{
      {"empty", "", whole},
      {"last line ended", "Ze//9//\r\n", "Ze//9//\r\n" + whole},
      {"bare line feed", "Ze//9//\n", "Ze//9//\n" + whole},
      {"no line end", "Ze//100//", "Ze//100//\r\n" + whole},
      {"a lone carriage return", "Ze//100//\r", "Ze//100//\r\r\n" + whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteFile("result.txt", c.before);
    ASSERT_FALSE(AppendRecord(files, "result.txt", record));
    EXPECT_EQ(testing::ReadFile("result.txt"), c.after);
  }
}

// ---- Games saving at the same moment -------------------------------------

std::array<std::string, 3> NumberedRecord(int game, int number) {
  return FormatRecord({1, 1, 2000, 0, 0, "G" + std::to_string(game), number});
}

// Several copies of the game save into one file at once, each many times,
// after a last line with no line end.  Every record comes out whole, on
// lines of its own, and each game's records in the order it saved them;
// the missing line end is made up once, not once by every game.
TEST_F(ResultsFileTest, GamesSavingAtOnceLeaveEveryRecordWhole) {
  constexpr int kGames = 8;
  constexpr int kRecordsEach = 25;
  testing::WriteFile("result.txt", "Ze//100//");
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> games;
  for (int game = 0; game < kGames; ++game) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // All start together, when the pipe is closed.
      ::close(start[1]);
      char byte;
      static_cast<void>(::read(start[0], &byte, 1));
      platform::PosixFileSystem own;
      int failures = 0;
      for (int n = 0; n < kRecordsEach; ++n) {
        if (AppendRecord(own, "result.txt", NumberedRecord(game, n))) ++failures;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    games.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  for (const pid_t pid : games) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }

  const std::string text = testing::ReadFile("result.txt").value_or("");
  EXPECT_EQ(testing::CheckSavedRecords(text, "Ze//100//\r\n", kGames, kRecordsEach), "");
}

// A save that fails is cut back to where the file ended before it; another
// game saving meanwhile waits its turn, so its record is not cut away with
// the failed one.
TEST_F(ResultsFileTest, AFailedSaveNeverCutsAwayAnotherGamesRecord) {
  testing::WriteFile("result.txt", earlier);
  const std::array<std::string, 3> other = NumberedRecord(2, 7);
  std::future<FileError> otherSave;
  FaultyFileSystem failing;
  failing.syncError = EIO;
  failing.onSync = [&] {
    otherSave = std::async(std::launch::async, [&] {
      platform::PosixFileSystem own;
      return AppendRecord(own, "result.txt", other);
    });
    // Without the file held, the other save ends at once, inside this one.
    static_cast<void>(otherSave.wait_for(std::chrono::milliseconds(200)));
    return size_t{0};
  };

  EXPECT_EQ(AppendRecord(failing, "result.txt", record), (FileError{FileErrorKind::Other, EIO}));
  EXPECT_FALSE(otherSave.get());
  EXPECT_EQ(testing::ReadFile("result.txt"), earlier + other[0] + other[1] + other[2]);
}

TEST_F(ResultsFileTest, ProbeAndCreateTellAMissingFileFromOneThatAppeared) {
  EXPECT_EQ(ProbeResultsFile(files, "result.txt").kind, FileErrorKind::NotFound);
  EXPECT_FALSE(CreateResultsFile(files, "result.txt"));
  EXPECT_EQ(testing::ReadFile("result.txt"), "");
  EXPECT_FALSE(ProbeResultsFile(files, "result.txt"));

  // Someone else made it meanwhile: it is kept as it is.
  testing::WriteFile("result.txt", earlier);
  EXPECT_FALSE(CreateResultsFile(files, "result.txt"));
  EXPECT_EQ(testing::ReadFile("result.txt"), earlier);
}

// ---- The save dialogue ----------------------------------------------------

class SaveDialogueTest : public testing::GameTest {
 protected:
  SaveDialogueTest() {
    game.savedScore = 57;
    files.onSync = [this] { return platform.Spans().size(); };
  }

  void UseFaultyFiles() { platform.SetFileSystem(&files); }
  std::optional<int> Save() {
    return Attempt([this] { game.SaveResults(); });
  }

  FaultyFileSystem files;
};

const std::string kSavePrompt = "phrase_save_prompt [QUER SALVAR SEUS DADOS?|SIM OU N\xC3O]";
const std::string kRecord57 = "9//3//2009//\r\n14//5//\r\nJOGADOR//57//\r\n";

TEST_F(SaveDialogueTest, WithoutAFileTheSaveCreatesItWithTheRecord) {
  Type("s");
  Type("JOGADOR\r");

  EXPECT_EQ(Save(), std::nullopt);

  EXPECT_EQ(testing::ReadFile(ResultsPath()), kRecord57);
  const std::vector<std::string> expected = Join({
      {kSavePrompt, "phrase_name_prompt [DIGITE SEU NOME]",
       "phrase_saved [SEUS DADOS FORAM SALVOS]"},
      kShortBeep,
  });
  EXPECT_EQ(platform.Events(), expected);
  EXPECT_EQ(game.menuChoice, 's');
}

TEST_F(SaveDialogueTest, TwoSavesAddTwoRecordsAfterTheEarlierOnes) {
  const std::string earlier = "1//2//2009//\r\n3//4//\r\nZ\xE9//9//\r\n";
  testing::WriteFile(ResultsPath(), earlier);
  Type("s");
  Type("JOGADOR\r");
  Type("s");
  Type("\r");

  EXPECT_EQ(Save(), std::nullopt);
  game.savedScore = 0;
  EXPECT_EQ(Save(), std::nullopt);

  EXPECT_EQ(testing::ReadFile(ResultsPath()),
            earlier + kRecord57 + "9//3//2009//\r\n14//5//\r\n//0//\r\n");
}

TEST_F(SaveDialogueTest, OnlyLowerCaseSOrNAnswerThePrompt) {
  Type("S");
  Type("N");
  Type("\r");
  Press(platform::vk::Escape);
  Press(platform::vk::Left);  // two codes, two answers
  Type("n");

  EXPECT_EQ(Save(), std::nullopt);

  EXPECT_EQ(platform.Events(), Join({std::vector<std::string>(7, kSavePrompt), kShortBeep}));
  EXPECT_FALSE(std::filesystem::exists(ResultsPath()));
  EXPECT_EQ(game.menuChoice, 'n');
}

TEST_F(SaveDialogueTest, TheNameIsTheLineAsTyped) {
  struct NameCase {
    const char* typed;  // after the 's'
    bool withTheS;      // typed in the same burst as the 's'
    std::string line;
  };
  const std::vector<NameCase> cases{
      // Enter typed right after the 's', before the name prompt has played.
      {"\r", true, "//57//\r\n"},
      {"a//b\r", false, "a//b//57//\r\n"},
      {" x  \r", false, " x  //57//\r\n"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    std::filesystem::remove(ResultsPath());
    if (c.withTheS) {
      Type(std::string("s") + c.typed);
    } else {
      Type("s");
      Type(c.typed);
    }
    EXPECT_EQ(Save(), std::nullopt);
    EXPECT_EQ(testing::ReadFile(ResultsPath()), "9//3//2009//\r\n14//5//\r\n" + c.line);
  }
}

TEST_F(SaveDialogueTest, TheTimeAndDateAreTakenAgainAfterTheFileIsMade) {
  platform::LocalDateTime stale{2009, 12, 31, 4, 23, 59, 59, 990};
  platform::LocalDateTime fresh{2010, 1, 5, 2, 9, 7, 0, 0};
  // Time, date, day of the week; then again after the file is created.
  platform.clock = {stale, stale, stale, fresh};
  Type("s");
  Type("JOGADOR\r");

  EXPECT_EQ(Save(), std::nullopt);

  EXPECT_EQ(testing::ReadFile(ResultsPath()), "5//1//2010//\r\n9//7//\r\nJOGADOR//57//\r\n");
}

TEST_F(SaveDialogueTest, TheRecordIsOnDiskBeforeItIsSaidToBeSaved) {
  UseFaultyFiles();
  Type("s");
  Type("JOGADOR\r");

  EXPECT_EQ(Save(), std::nullopt);

  const std::vector<std::string> heard = platform.Heard();
  const auto saved = std::find(heard.begin(), heard.end(), "phrase_saved");
  ASSERT_NE(saved, heard.end());
  ASSERT_EQ(files.syncedAt.size(), 1u);
  EXPECT_EQ(files.syncedAt[0], static_cast<size_t>(saved - heard.begin()));
}

struct FailureCase {
  const char* name;
  void (*prepare)(const std::filesystem::path& results, FaultyFileSystem& files);
  bool faulty;  // through the fault-injecting file system
  std::string message;
  std::optional<std::string> fileAfter;  // nullopt: not looked at
  std::string spoken;  // why the results were not saved
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SaveFailureTest : public SaveDialogueTest,
                        public ::testing::WithParamInterface<FailureCase> {};

const std::string kEarlier = "1//2//2009//\r\n3//4//\r\nZ//9//\r\n";

TEST_P(SaveFailureTest, EndsWithTheErrorBoxAndLosesNoRecord) {
  const FailureCase& c = GetParam();
  c.prepare(ResultsPath(), files);
  if (c.faulty) UseFaultyFiles();
  Type("s");
  Type("JOGADOR\r");

  EXPECT_EQ(Save(), 1);

  const std::vector<std::string> boxes = ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("Application Error|Exception EInOutError in module "))
      << boxes[0];
  EXPECT_TRUE(boxes[0].ends_with("\n" + c.message)) << boxes[0];
  const std::vector<std::string> heard = platform.Heard();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "phrase_saved"), 0);
  // Heard before the box: the error sound, then why.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), c.spoken);
  ASSERT_FALSE(platform.Tones().empty());
  EXPECT_EQ(platform.Tones().back().wave, console::ErrorSoundWave());
  EXPECT_LE(platform.Tones().back().stopMs.value_or(~0ull), platform.Spans().back().startMs);
  if (c.fileAfter) {
    EXPECT_EQ(testing::ReadFile(ResultsPath()), *c.fileAfter);
  }
  if (std::string_view(c.name) == "a_named_pipe") {
    EXPECT_TRUE(std::filesystem::is_fifo(ResultsPath()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SaveFailureTest,
    ::testing::Values(
        FailureCase{"a_directory",
                    [](const std::filesystem::path& results, FaultyFileSystem&) {
                      std::filesystem::create_directory(results);
                    },
                    false, "File access denied.", std::nullopt, "phrase_not_saved_not_a_file"},
        FailureCase{"disk_full",
                    [](const std::filesystem::path& results, FaultyFileSystem&) {
                      std::filesystem::create_symlink("/dev/full", results);
                    },
                    false, "Disk full.", std::nullopt, "phrase_not_saved_disk_full"},
        FailureCase{"directory_gone",
                    [](const std::filesystem::path& results, FaultyFileSystem&) {
                      std::filesystem::remove(results.parent_path());
                    },
                    false, "File not found.", std::nullopt, "phrase_not_saved_not_a_file"},
        FailureCase{"unreadable",
                    [](const std::filesystem::path& results, FaultyFileSystem& files) {
                      testing::WriteFile(results, kEarlier);
                      files.openError[OpenMode::Read] = EACCES;
                    },
                    true, "File access denied.", kEarlier, "phrase_not_saved_protected"},
        FailureCase{"write_fails_midway",
                    [](const std::filesystem::path& results, FaultyFileSystem& files) {
                      testing::WriteFile(results, kEarlier);
                      files.failingWrite = 1;
                    },
                    true, "Disk full.", kEarlier, "phrase_not_saved_disk_full"},
        // Never waited on for a reader, and left where it is.
        FailureCase{"a_named_pipe",
                    [](const std::filesystem::path& results, FaultyFileSystem&) {
                      ASSERT_EQ(::mkfifo(results.c_str(), 0644), 0);
                    },
                    false, "File access denied.", std::nullopt, "phrase_not_saved_not_a_file"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

TEST_F(SaveDialogueTest, ALinkToAFileNotThereYetMakesThatFile) {
  std::filesystem::create_directory(directory.Path() / "scores");
  std::filesystem::create_symlink("scores/all.txt", ResultsPath());
  Type("s");
  Type("JOGADOR\r");

  EXPECT_EQ(Save(), std::nullopt);

  EXPECT_TRUE(std::filesystem::is_symlink(ResultsPath()));
  EXPECT_EQ(testing::ReadFile(directory.Path() / "scores" / "all.txt"), kRecord57);
  EXPECT_TRUE(ErrorBoxes().empty());
}

// The null device cannot be synced and says so; the record went where the
// player sent it, so the save is said to be done.
TEST_F(SaveDialogueTest, ALinkToTheNullDeviceIsSavedTo) {
  std::filesystem::create_symlink("/dev/null", ResultsPath());
  Type("s");
  Type("JOGADOR\r");

  EXPECT_EQ(Save(), std::nullopt);

  EXPECT_TRUE(ErrorBoxes().empty());
  const std::vector<std::string> heard = platform.Heard();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "phrase_saved"), 1);
}

TEST_F(SaveDialogueTest, TheLookForTheFileIsBounded) {
  files.openError[OpenMode::Read] = ENOENT;
  files.openError[OpenMode::CreateNew] = EEXIST;
  UseFaultyFiles();
  Type("s");
  Type("\r");

  EXPECT_EQ(Save(), 1);

  EXPECT_EQ(std::count(files.calls.begin(), files.calls.end(), "open read"),
            Game::kResultsFileAttempts);
  EXPECT_EQ(std::count(files.calls.begin(), files.calls.end(), "open append"), 0);
  const std::vector<std::string> boxes = ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].ends_with("\nFile not found.")) << boxes[0];
}

TEST(ResultsProgramTest, AFailedSaveEndsTheProgramWithCodeOne) {
  testing::TemporaryDirectory directory;
  std::filesystem::create_directory(directory.Path() / "result.txt");
  platform::HeadlessPlatform platform;
  uint64_t at = 1000;
  auto script = [&](const platform::KeyScript& keys) {
    platform.Script(keys);
    at += testing::GameTest::kPressGap;
  };
  script(platform::TypeText("\r", at));
  for (int i = 0; i < 100; ++i) script(platform::PressKey(platform::vk::Up, 0, at));
  script(platform::TypeText("s", at));
  script(platform::TypeText("JOGADOR\r", at));

  EXPECT_EQ(RunPinorama(platform), 1);

  const std::vector<std::string> boxes = platform.LogLines("errorbox ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].ends_with("\nFile access denied.")) << boxes[0];
  EXPECT_TRUE(std::filesystem::is_directory(directory.Path() / "result.txt"));
  EXPECT_EQ(platform.Title(), "Programa terminado");
}

// Where the system shows no box, the program draws its own and ends only
// when OK is pressed.
TEST(ResultsProgramTest, WithoutTheSystemsBoxTheDrawnOneWaitsForOk) {
  testing::TemporaryDirectory directory;
  std::filesystem::create_directory(directory.Path() / "result.txt");
  platform::HeadlessOptions options;
  options.systemErrorBox = false;
  testing::ListeningPlatform platform(options);
  uint64_t at = 1000;
  auto script = [&](const platform::KeyScript& keys) {
    platform.Script(keys);
    at += testing::GameTest::kPressGap;
  };
  script(platform::TypeText("\r", at));
  for (int i = 0; i < 100; ++i) script(platform::PressKey(platform::vk::Up, 0, at));
  script(platform::TypeText("s", at));
  script(platform::TypeText("JOGADOR\r", at));
  const uint64_t okAt = at + testing::GameTest::kPressGap;
  script(platform::PressKey(platform::vk::Space, 0, okAt));

  EXPECT_EQ(RunPinorama(platform), 1);

  EXPECT_GE(platform.Now(), okAt);
  EXPECT_EQ(platform.Heard().back(), "phrase_not_saved_not_a_file");
  const bool boxDrawn = std::any_of(platform.Draws().begin(), platform.Draws().end(),
                                    [](const platform::DrawCall& c) {
                                      return c.bytes.starts_with(" Application Error");
                                    });
  EXPECT_TRUE(boxDrawn);
  EXPECT_TRUE(std::filesystem::is_directory(directory.Path() / "result.txt"));
}

// A failure of the standard streams is no failed save: it says only that
// something went wrong.
TEST_F(SaveDialogueTest, AFailureOutsideTheSaveIsHeardAsAFailure) {
  EXPECT_EQ(Attempt([this] { console.FailIo(FileError{FileErrorKind::Other, EIO}); }), 1);
  EXPECT_EQ(platform.Heard(), std::vector<std::string>{"phrase_failure"});
  EXPECT_EQ(platform.Tones().back().wave, console::ErrorSoundWave());
}

}  // namespace
}  // namespace pinorama::game
