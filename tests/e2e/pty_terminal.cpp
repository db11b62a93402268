// A terminal for the end-to-end tests: runs a program in a pseudo-terminal
// of 80 x 25, answers its queries as a terminal of the kitty keyboard
// protocol does (or as one without it: only the device attributes), and
// types what a script on standard input says.  At the end it tells how the
// program ended and what it left the terminal with.
//
//   pty_terminal [--kitty] [--term TYPE] [--log FILE] -- PROGRAM [ARGUMENT...]
//
// Script lines (bytes written as C escapes: \e \r \n \\ \xHH):
//   send BYTES        types BYTES
//   wait BYTES [S]    waits up to S seconds (10) until the program writes
//                     BYTES, counted from after the last wait's match
//   sleep MS          lets MS milliseconds pass
//   signal N          sends the program signal N
// Then it waits up to 30 s for the program to end and prints:
//   exit CODE                 (or "signal N", or "running" when it did not end)
//   keyboard-modes N          pushed less popped, 0 when given back
//   title-stack N             titles saved less restored
//   title TEXT                each title set, in order
// Exit status: 0, or 1 when a wait failed or the program did not end.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    switch (c) {
      case 'e': out += '\x1b'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 'a': out += '\a'; break;
      case 'x':
        if (i + 2 < text.size()) {
          out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
          i += 2;
        }
        break;
      default: out += c; break;
    }
  }
  return out;
}

// What the program asks of its terminal and leaves it with.
class Terminal {
 public:
  Terminal(int master, bool kitty, std::ofstream* log) : master_(master), kitty_(kitty), log_(log) {}

  // Reads what the program wrote; false when it has closed the terminal.
  bool Pump(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return true;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return n < 0 && errno == EINTR;
    const std::string_view bytes(buffer, static_cast<size_t>(n));
    if (log_ != nullptr) log_->write(buffer, n);
    output_.append(bytes);
    for (const char c : bytes) Parse(c);
    return true;
  }

  void Type(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        if (errno == EINTR) continue;
        return;
      }
      done += static_cast<size_t>(n);
    }
  }

  // Whether the program wrote `text` since the last match.
  bool Seen(const std::string& text) {
    const size_t at = output_.find(text, searchFrom_);
    if (at == std::string::npos) return false;
    searchFrom_ = at + text.size();
    return true;
  }

  int keyboardModes = 0;
  int titleStack = 0;
  std::vector<std::string> titles;

 private:
  void Parse(char c) {
    switch (state_) {
      case State::Text:
        if (c == '\x1b') state_ = State::Escape;
        return;
      case State::Escape:
        sequence_.clear();
        state_ = c == '[' ? State::Csi : c == ']' ? State::Osc : State::Text;
        return;
      case State::Csi:
        if (c >= 0x40 && c <= 0x7E) {
          Control(sequence_, c);
          state_ = State::Text;
        } else {
          sequence_ += c;
        }
        return;
      case State::Osc:
        if (c == '\a' || c == '\x1b') {
          if (sequence_.rfind("2;", 0) == 0 || sequence_.rfind("0;", 0) == 0) {
            titles.push_back(sequence_.substr(2));
          }
          state_ = c == '\x1b' ? State::Escape : State::Text;
        } else {
          sequence_ += c;
        }
        return;
    }
  }

  void Control(const std::string& parameters, char final) {
    if (final == 'c' && (parameters.empty() || parameters == "0")) {
      Type("\x1b[?62;22c");  // a VT220-like terminal
    } else if (final == 'u' && kitty_) {
      if (parameters == "?") {
        Type("\x1b[?" + std::to_string(flags_.empty() ? 0 : flags_.back()) + "u");
      } else if (parameters[0] == '>') {
        flags_.push_back(std::atoi(parameters.c_str() + 1));
        ++keyboardModes;
      } else if (parameters[0] == '<') {
        const int count = parameters.size() > 1 ? std::atoi(parameters.c_str() + 1) : 1;
        for (int i = 0; i < count && !flags_.empty(); ++i) flags_.pop_back();
        keyboardModes -= count;
      }
    } else if (final == 't' && parameters.rfind("22;", 0) == 0) {
      ++titleStack;
    } else if (final == 't' && parameters.rfind("23;", 0) == 0) {
      --titleStack;
    }
  }

  enum class State { Text, Escape, Csi, Osc };
  int master_;
  bool kitty_;
  std::ofstream* log_;
  std::string output_;
  size_t searchFrom_ = 0;
  State state_ = State::Text;
  std::string sequence_;
  std::vector<int> flags_;
};

}  // namespace

int main(int argc, char** argv) {
  bool kitty = false;
  std::string type = "xterm-256color";
  std::string logPath;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--kitty") {
      kitty = true;
    } else if (arg == "--term" && first + 1 < argc) {
      type = argv[++first];
    } else if (arg == "--log" && first + 1 < argc) {
      logPath = argv[++first];
    } else if (arg == "--") {
      ++first;
      break;
    } else {
      std::cerr << "pty_terminal: unknown argument " << arg << '\n';
      return 2;
    }
  }
  if (first >= argc) {
    std::cerr << "usage: pty_terminal [--kitty] [--term TYPE] [--log FILE] -- PROGRAM [ARG...]\n";
    return 2;
  }
  std::vector<std::string> script;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line[0] != '#') script.push_back(line);
  }

  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (child == 0) {
    setenv("TERM", type.c_str(), 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    execvp(argv[first], argv + first);
    std::perror("exec");
    _exit(127);
  }

  std::ofstream log;
  if (!logPath.empty()) log.open(logPath, std::ios::binary);
  Terminal terminal(master, kitty, logPath.empty() ? nullptr : &log);
  bool open = true;
  auto pumpUntil = [&](Clock::time_point deadline, const std::string* wanted) {
    while (open) {
      if (wanted != nullptr && terminal.Seen(*wanted)) return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      open = terminal.Pump(static_cast<int>(std::min<long long>(left, 100)));
    }
    return wanted != nullptr && terminal.Seen(*wanted);
  };

  int status = 0;
  for (const std::string& line : script) {
    std::istringstream words(line);
    std::string command, argument;
    words >> command >> argument;
    if (command == "send") {
      terminal.Type(Unescape(argument));
    } else if (command == "signal") {
      kill(child, std::stoi(argument));
    } else if (command == "sleep") {
      pumpUntil(Clock::now() + std::chrono::milliseconds(std::stoi(argument)), nullptr);
    } else if (command == "wait") {
      double seconds = 10;
      words >> seconds;
      const std::string wanted = Unescape(argument);
      const auto limit = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
      if (!pumpUntil(Clock::now() + limit, &wanted)) {
        std::cout << "wait failed: " << argument << '\n';
        status = 1;
        break;
      }
    } else {
      std::cerr << "pty_terminal: unknown command " << command << '\n';
      status = 2;
      break;
    }
  }

  // The end: the program's, or ours when it does not come.
  pumpUntil(Clock::now() + std::chrono::seconds(status == 0 ? 30 : 0), nullptr);
  int childStatus = 0;
  pid_t ended = waitpid(child, &childStatus, WNOHANG);
  if (ended == 0 && !open) {
    // The terminal closed: the program's end follows at once.
    for (int i = 0; i < 50 && ended == 0; ++i) {
      usleep(100000);
      ended = waitpid(child, &childStatus, WNOHANG);
    }
  }
  if (ended == 0) {
    std::cout << "running\n";
    kill(child, SIGKILL);
    waitpid(child, &childStatus, 0);
    status = 1;
  } else if (WIFEXITED(childStatus)) {
    std::cout << "exit " << WEXITSTATUS(childStatus) << '\n';
  } else if (WIFSIGNALED(childStatus)) {
    std::cout << "signal " << WTERMSIG(childStatus) << '\n';
  }
  std::cout << "keyboard-modes " << terminal.keyboardModes << '\n';
  std::cout << "title-stack " << terminal.titleStack << '\n';
  for (const std::string& title : terminal.titles) std::cout << "title " << title << '\n';
  close(master);
  return status;
}
