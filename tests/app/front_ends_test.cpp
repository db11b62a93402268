/*
 * Tests how StartFrontEnd picks one entry from a table of front ends, each given as an option
 * switch (or null), a name for messages, a can-run check and a starter. The fake starters log what
 * was tried into `attempts`, and a failing one reports "no display". Without a switch, entries
 * that cannot run are passed over and the first that starts is taken; with a switch, only its
 * entry is tried. Error lines appear only when nothing starts.
 */
#include "app/front_ends.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace pinorama::app {
namespace {

// What the fake front ends were asked to start, in order.
std::vector<std::string> attempts;

// Answers for the can-run check of a table entry.
bool Yes() { return true; }
bool No() { return false; }

// Records itself, leaves the error untouched and returns a working headless platform.
std::unique_ptr<platform::Platform> Starts(std::string& /*error*/) {
  attempts.emplace_back("starts");
  return std::make_unique<platform::HeadlessPlatform>();
}
// Records itself and returns null; its reason becomes the text after "cannot open <name>: " in the
// error stream.
std::unique_ptr<platform::Platform> Fails(std::string& error) {
  attempts.emplace_back("fails");
  error = "no display";
  return nullptr;
}

class FrontEndsTest : public testing::Test {
 protected:
  // `attempts` is shared by every test, so each one starts with it empty.
  void SetUp() override { attempts.clear(); }
  std::ostringstream errors;
};

TEST_F(FrontEndsTest, WithoutASwitchTheFirstThatCanRunAndStartsIsTaken) {
  const FrontEnd table[] = {
      {nullptr, "the window", No, Fails},
      {nullptr, "the window", Yes, Fails},
      {"--terminal", "the terminal", Yes, Starts},
      {nullptr, "the last", Yes, Starts},
  };
  EXPECT_NE(StartFrontEnd(table, nullptr, errors), nullptr);
  // The first entry cannot run, so its starter is never called. The second fails and the third
  // starts even though it carries a switch. The fourth is never reached.
  EXPECT_EQ(attempts, (std::vector<std::string>{"fails", "starts"}));
  EXPECT_EQ(errors.str(), "") << "a front end that gave way to the next is not an error";
}

TEST_F(FrontEndsTest, ASwitchTriesItsFrontEndAloneEvenWhereItCannotRun) {
  const FrontEnd table[] = {
      {nullptr, "the window", Yes, Starts},
      {"--terminal", "the terminal", No, Fails},
  };
  EXPECT_TRUE(IsFrontEndOption(table, "--terminal"));
  EXPECT_FALSE(IsFrontEndOption(table, "--window"));
  // With the switch named, the window entry is not tried and the terminal's own "cannot run"
  // answer is ignored, so its failure is the only line.
  EXPECT_EQ(StartFrontEnd(table, "--terminal", errors), nullptr);
  EXPECT_EQ(attempts, (std::vector<std::string>{"fails"}));
  EXPECT_EQ(errors.str(), "pinorama: cannot open the terminal: no display\n");
}

TEST_F(FrontEndsTest, WhenNoneStartsEachTriedSaysWhyOnItsOwnLine) {
  const FrontEnd table[] = {
      {nullptr, "the game window", Yes, Fails},
      {nullptr, "the skipped one", No, Starts},
      {"--terminal", "the terminal", Yes, Fails},
  };
  EXPECT_EQ(StartFrontEnd(table, nullptr, errors), nullptr);
  // The entry that cannot run is passed over without a line; only the two that were tried report.
  EXPECT_EQ(errors.str(),
            "pinorama: cannot open the game window: no display\n"
            "pinorama: cannot open the terminal: no display\n");
}

// A build with the terminal alone, started without one: failing in
// silence would leave the player with nothing at all.
TEST_F(FrontEndsTest, WhenNoneCanRunHereEachSaysSo) {
  const FrontEnd table[] = {
      {"--terminal", "the terminal", No, Starts},
      {nullptr, "the other", No, Starts},
  };
  EXPECT_EQ(StartFrontEnd(table, nullptr, errors), nullptr);
  // No starter is called at all, yet each entry still gets a "not here" line.
  EXPECT_TRUE(attempts.empty());
  EXPECT_EQ(errors.str(),
            "pinorama: cannot open the terminal: not here\n"
            "pinorama: cannot open the other: not here\n");
}

TEST_F(FrontEndsTest, TheProgramIsBuiltWithAFrontEnd) { EXPECT_FALSE(FrontEnds().empty()); }

}  // namespace
}  // namespace pinorama::app
