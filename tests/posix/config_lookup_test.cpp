/*
 * Looks up the settings file under the XDG rules and returns its text. The user folder comes
 * first, which is $XDG_CONFIG_HOME or home/.config when it is unset or empty, and then each folder
 * of the colon-separated system list in order. In each folder QUORVA.INI is tried before
 * quorva.ini. Relative paths, folders, named pipes and unreadable files count as missing, and the
 * text is cut at kMaxSettingsFileSize. Each test works in its own mkdtemp folder, which TearDown
 * removes.
 */
#include "platform/posix/config_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace pinorama::platform {
namespace {

namespace fs = std::filesystem;

class ConfigLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pinorama-config-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Creates root/folder and returns its path.
  std::string Folder(const std::string& folder) const {
    fs::create_directories(root_ / folder);
    return (root_ / folder).string();
  }
  void Write(const std::string& folder, const std::string& name, const std::string& text) const {
    std::ofstream(fs::path(Folder(folder)) / name, std::ios::binary) << text;
  }

  fs::path root_;
};

TEST_F(ConfigLookupTest, UserFolderFirstThenSystemFoldersInOrder) {
  const std::string home = Folder("home");
  const std::string dirs = Folder("sys1") + ":" + Folder("sys2");
  // No folder holds a file yet, so the lookup finds nothing.
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, home), std::nullopt);

  Write("sys2", "QUORVA.INI", "sys2");
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, home), "sys2");
  Write("sys1", "QUORVA.INI", "sys1");
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, home), "sys1");
  Write("home/.config", "QUORVA.INI", "home");
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, home), "home");
  // An empty config home counts as unset and falls back to home/.config.
  EXPECT_EQ(ReadSettingsFromXdg("", dirs, home), "home");

  // $XDG_CONFIG_HOME replaces ~/.config.
  EXPECT_EQ(ReadSettingsFromXdg(Folder("config"), dirs, home), "sys1");
  Write("config", "QUORVA.INI", "config");
  EXPECT_EQ(ReadSettingsFromXdg(Folder("config"), dirs, home), "config");
}

TEST_F(ConfigLookupTest, RelativePathsAreIgnored) {
  Write("home/.config", "QUORVA.INI", "home");
  Write("rel", "QUORVA.INI", "relative");
  Write("sys", "QUORVA.INI", "sys");
  const fs::path previous = fs::current_path();
  fs::current_path(root_);
  // With the working folder at root_, rel/QUORVA.INI could be found, but a relative config home is
  // skipped and home/.config is read instead.
  const auto user = ReadSettingsFromXdg("rel", std::nullopt, Folder("home"));
  // The relative entry and the empty entry in the list are skipped, and so is the relative home,
  // so only the absolute sys folder answers.
  const auto system = ReadSettingsFromXdg(std::nullopt, "rel::" + Folder("sys"), "home");
  // Restored before any check, so a failure cannot leave later tests running inside root_, which
  // TearDown deletes.
  fs::current_path(previous);
  EXPECT_EQ(user, "home");
  EXPECT_EQ(system, "sys");
}

TEST_F(ConfigLookupTest, LowerCaseNameOnlyWhenTheUpperCaseOneIsMissing) {
  const std::string dirs = Folder("a") + ":" + Folder("b");
  Write("b", "QUORVA.INI", "b upper");
  Write("a", "quorva.ini", "a lower");
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, std::nullopt), "a lower");
  Write("a", "QUORVA.INI", "a upper");
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, std::nullopt), "a upper");
  // Only the exact upper-case and lower-case names match, so with both removed the mixed-case file
  // is ignored and the lookup moves on to b.
  Write("a", "Quorva.Ini", "mixed");
  fs::remove(root_ / "a" / "QUORVA.INI");
  fs::remove(root_ / "a" / "quorva.ini");
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, std::nullopt), "b upper");
}

TEST_F(ConfigLookupTest, WhatCannotBeReadCountsAsMissing) {
  const std::string dirs = Folder("a") + ":" + Folder("b") + ":" + Folder("c");
  Write("c", "QUORVA.INI", "c");
  // A folder named QUORVA.INI counts as missing, and so does a named pipe; opening the pipe must
  // not wait for a writer, or the test would hang.
  fs::create_directories(root_ / "a" / "QUORVA.INI");
  ASSERT_EQ(::mkfifo((root_ / "b" / "QUORVA.INI").c_str(), 0644), 0);
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, std::nullopt), "c");

  Write("b", "quorva.ini", "b lower");
  // The lower-case name is also tried when the upper-case entry exists but cannot be read.
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, std::nullopt), "b lower");
}

TEST_F(ConfigLookupTest, UnreadableFileCountsAsMissing) {
  // Permission bits do not stop root from reading, so the case cannot be shown there.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  const std::string dirs = Folder("a") + ":" + Folder("b");
  Write("a", "QUORVA.INI", "a");
  Write("b", "QUORVA.INI", "b");
  fs::permissions(root_ / "a" / "QUORVA.INI", fs::perms::none);
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, dirs, std::nullopt), "b");
}

TEST_F(ConfigLookupTest, ReadsAtMostOneMebibyte) {
  std::string big(kMaxSettingsFileSize + 100, 'x');
  big.front() = '[';
  Write("a", "QUORVA.INI", big);
  const auto text = ReadSettingsFromXdg(std::nullopt, Folder("a"), std::nullopt);
  ASSERT_TRUE(text.has_value());
  // A longer file is not refused; its first kMaxSettingsFileSize bytes are returned.
  EXPECT_EQ(*text, big.substr(0, kMaxSettingsFileSize));

  Write("a", "QUORVA.INI", "");
  // An empty file is found and gives empty text, not nothing.
  EXPECT_EQ(ReadSettingsFromXdg(std::nullopt, Folder("a"), std::nullopt), "");
}

TEST_F(ConfigLookupTest, TakesTheProcessEnvironment) {
  // Saves a variable's value, or its absence, and restores it on destruction, so the process
  // environment is the same after the test.
  struct SavedVariable {
    const char* name;
    std::optional<std::string> value;
    explicit SavedVariable(const char* n) : name(n) {
      if (const char* v = std::getenv(n)) value = v;
    }
    ~SavedVariable() {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  };
  const SavedVariable configHome("XDG_CONFIG_HOME"), configDirs("XDG_CONFIG_DIRS"), home("HOME");

  Write("home/.config", "QUORVA.INI", "home");
  Write("sys", "QUORVA.INI", "sys");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("XDG_CONFIG_DIRS", Folder("sys").c_str(), 1);
  ::setenv("HOME", Folder("home").c_str(), 1);
  EXPECT_EQ(ReadSettingsFromXdg(), "home");
  ::unsetenv("HOME");
  // Without HOME and XDG_CONFIG_HOME there is no user folder, so only the system list is searched.
  EXPECT_EQ(ReadSettingsFromXdg(), "sys");
}

}  // namespace
}  // namespace pinorama::platform
