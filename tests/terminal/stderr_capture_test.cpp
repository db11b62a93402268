// Standard error kept aside while the screen is up: given back in order,
// and bounded however much a library writes.
#include "platform/terminal/stderr_capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace pinorama::platform {
namespace {

// Standard error moved onto a pseudo-terminal for the test's length, as it
// is when the game runs in one; what reaches it is read from the master.
class StderrOnATerminal {
 public:
  StderrOnATerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const int follower = open(ptsname(master_), O_RDWR | O_NOCTTY);
    saved_ = dup(STDERR_FILENO);
    dup2(follower, STDERR_FILENO);
    close(follower);
  }
  ~StderrOnATerminal() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
    if (master_ >= 0) close(master_);
  }
  bool Ready() const { return saved_ >= 0; }

  // What the terminal receives up to the line "END" (which the test writes
  // once the capture is gone), carriage returns left out; read on a thread
  // of its own, since a full terminal would block the giving back.
  std::thread ReadUntilEnd(std::string& text) {
    return std::thread([this, &text] {
      char buffer[65536];
      while (!text.ends_with("END\n")) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) {
          if (buffer[i] != '\r') text += buffer[i];
        }
      }
    });
  }

  // Whether the terminal has anything to read within a short while.
  bool HasOutput() {
    pollfd readable{master_, POLLIN, 0};
    return poll(&readable, 1, 100) == 1;
  }

 private:
  int master_ = -1;
  int saved_ = -1;
};

void WriteToStderr(const std::string& text) {
  const char* at = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(STDERR_FILENO, at, left);
    if (n <= 0) return;  // the kept file is full
    at += n;
    left -= static_cast<size_t>(n);
  }
}

TEST(StderrCaptureTest, KeepsLinesUntilTheTerminalIsGivenBack) {
  StderrOnATerminal terminal;
  ASSERT_TRUE(terminal.Ready());
  std::string given_back;
  std::thread reader;
  {
    StderrCapture capture;
    WriteToStderr("ALSA lib: cannot find card\n");
    WriteToStderr("pinorama: second line\n");
    EXPECT_FALSE(terminal.HasOutput());
    reader = terminal.ReadUntilEnd(given_back);
  }
  WriteToStderr("END\n");
  reader.join();
  EXPECT_EQ(given_back, "ALSA lib: cannot find card\npinorama: second line\nEND\n");
}

TEST(StderrCaptureTest, AFloodIsCutAtTheLimitAndSaysSo) {
  StderrOnATerminal terminal;
  ASSERT_TRUE(terminal.Ready());
  const std::string line(99, 'x');
  const auto limit = static_cast<size_t>(kStderrKeptLimit);
  std::string given_back;
  std::thread reader;
  {
    StderrCapture capture;
    for (size_t written = 0; written < 3 * limit; written += line.size() + 1) {
      WriteToStderr(line + "\n");
    }
    reader = terminal.ReadUntilEnd(given_back);
  }
  WriteToStderr("END\n");
  reader.join();
  ASSERT_GE(given_back.size(), limit);
  EXPECT_EQ(given_back.substr(0, 100), line + "\n");
  EXPECT_EQ(given_back.substr(limit),
            "pinorama: more was written to standard error than was kept\nEND\n");
}

}  // namespace
}  // namespace pinorama::platform
