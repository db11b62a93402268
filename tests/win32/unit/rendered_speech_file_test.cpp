// The temporary wave file that speech rendered at the player's speed and
// volume plays from: unique, removed at every end, and a failure told.
#include "platform/win32/rendered_speech_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/wave_format.h"

namespace pinorama::platform {
namespace {

// Reads the whole file in binary; a path that cannot be opened yields an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Points TMP somewhere else for one test (GetTempPathA reads it first).
class TemporaryFolderSetting {
 public:
  // The old TMP is kept only when there was one; if it was unset, old_ stays empty.
  explicit TemporaryFolderSetting(const std::string& folder) {
    char old[MAX_PATH + 1] = {};
    const DWORD length = ::GetEnvironmentVariableA("TMP", old, sizeof old);
    if (length > 0 && length <= MAX_PATH) old_ = std::string(old, length);
    ::SetEnvironmentVariableA("TMP", folder.c_str());
  }
  // Passing nullptr deletes the variable, so a TMP that was unset before is unset again
  // afterwards.
  ~TemporaryFolderSetting() { ::SetEnvironmentVariableA("TMP", old_ ? old_->c_str() : nullptr); }
  TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
  TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

 private:
  std::optional<std::string> old_;
};

// Each test gets a new folder under the system temporary folder, named with a random number and
// removed with its contents in TearDown.
class RenderedSpeechFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("pinorama-tmp-" + std::to_string(std::random_device{}()));
    // create_directory returns false for an existing path, so a name clash with a leftover folder
    // stops the test.
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Counts every entry in the folder, whatever its type.
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                             std::filesystem::directory_iterator()));
  }
  std::filesystem::path folder_;
};

// Two writes of the same bytes under the same TMP must get different paths in that folder and hold
// the bytes exactly. Each file must disappear when its object is reset.
TEST_F(RenderedSpeechFileTest, EachFileHasANameOfItsOwnAndGoesWithItsObject) {
  TemporaryFolderSetting setting(folder_.string());
  // The bytes 0 and 255 are included so that truncation or text-mode translation would change the
  // contents.
  const std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 1, 2, 255};
  std::string error;
  auto first = TemporaryFile::Write(bytes, error);
  auto second = TemporaryFile::Write(bytes, error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(first->Path(), second->Path());
  // The folder comes from the TMP setting made just above.
  EXPECT_EQ(std::filesystem::path(first->Path()).parent_path(), folder_);
  EXPECT_EQ(Contents(first->Path()), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(FilesInFolder(), 2u);
  first.reset();
  second.reset();
  EXPECT_EQ(FilesInFolder(), 0u);
}

// Two unusable values for TMP are tried: a folder that does not exist, and a regular file. Both
// Write and Open must fail, and Write's error must mention "temporary folder".
TEST_F(RenderedSpeechFileTest, AnUnusableTemporaryFolderIsTold) {
  std::ofstream(folder_ / "a-file") << "x";
  for (const std::filesystem::path& place : {folder_ / "missing", folder_ / "a-file"}) {
    SCOPED_TRACE(place.string());
    TemporaryFolderSetting setting(place.string());
    std::string error;
    EXPECT_FALSE(TemporaryFile::Write(std::vector<uint8_t>(100), error));
    EXPECT_NE(error.find("temporary folder"), std::string::npos) << error;
    EXPECT_FALSE(RenderedSpeechFile::Open(std::vector<uint8_t>(100), "pinorama_test", 0, error));
  }
  // The single entry left is "a-file" itself, so the failed calls created nothing.
  EXPECT_EQ(FilesInFolder(), 1u);
}

// The device opens the file (or says why not); either way nothing is left
// in the folder once the object is gone.
TEST_F(RenderedSpeechFileTest, TheDeviceLetsGoOfTheFileBeforeItIsRemoved) {
  TemporaryFolderSetting setting(folder_.string());
  std::string error;
  // 200 bytes of 7 are not a playable wave. Open must fail with "cannot play" and must still
  // remove the file it wrote.
  EXPECT_FALSE(RenderedSpeechFile::Open(std::vector<uint8_t>(200, 7), "pinorama_test", 0, error));
  EXPECT_NE(error.find("cannot play"), std::string::npos) << error;
  EXPECT_EQ(FilesInFolder(), 0u);

  // 4410 bytes of 16-bit mono are 2205 samples; at 22050 Hz that is 100 ms, the LengthMs checked
  // below.
  const audio::PcmClip silence{audio::SampleFormat::S16, 1, 22050, std::vector<uint8_t>(4410)};
  auto rendered = RenderedSpeechFile::Open(audio::WaveImage(silence), "pinorama_test", 100, error);
  // With no wave device the test is skipped, but not before confirming that the failed Open left
  // no file behind.
  if (!rendered) {
    EXPECT_EQ(FilesInFolder(), 0u);
    GTEST_SKIP() << "no wave device here: " << error;
  }
  EXPECT_EQ(rendered->LengthMs(), 100u);
  // The file exists while the object lives and is gone once it is reset.
  EXPECT_TRUE(std::filesystem::exists(rendered->Path()));
  rendered.reset();
  EXPECT_EQ(FilesInFolder(), 0u);
}

}  // namespace
}  // namespace pinorama::platform
