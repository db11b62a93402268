// What terminals send, read through ncurses as the game reads it, and the
// keys and window messages that come of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_queue_platform.h"
#include "platform/terminal/curses_screen.h"
#include "platform/terminal/key_strokes.h"

namespace pinorama::platform {
namespace {

constexpr uint8_t kShift = kModShift, kCtrl = kModCtrl, kAlt = kModAlt;

// A screen of the given terminal type whose keyboard is a pipe.
class PipedTerminal {
 public:
  explicit PipedTerminal(const char* type) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int fds[2];
    if (pipe(fds) != 0) return;
    input_ = fdopen(fds[0], "r");
    writeFd_ = fds[1];
    output_ = std::fopen("/dev/null", "w");
    std::string error;
    screen_ = CursesScreen::OpenOn(type, output_, input_, error);
    EXPECT_NE(screen_, nullptr) << error;
  }
  ~PipedTerminal() {
    screen_.reset();
    if (input_ != nullptr) std::fclose(input_);
    if (output_ != nullptr) std::fclose(output_);
    if (writeFd_ >= 0) close(writeFd_);
  }

  std::vector<KeyStroke> Keys(const std::string& bytes) {
    if (!screen_) return {};
    EXPECT_EQ(write(writeFd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return screen_->ReadKeys();
  }

 private:
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
  int writeFd_ = -1;
  std::unique_ptr<CursesScreen> screen_;
};

struct Case {
  const char* bytes;
  KeyStroke key;
};

void ExpectKeys(const char* type, const std::vector<Case>& cases) {
  PipedTerminal terminal(type);
  for (const Case& c : cases) {
    const std::vector<KeyStroke> keys = terminal.Keys(c.bytes);
    ASSERT_EQ(keys.size(), 1u) << type << " " << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(keys[0].virtualKey, c.key.virtualKey) << type << " " << c.bytes + 1;
    EXPECT_EQ(keys[0].modifiers, c.key.modifiers) << type << " " << c.bytes + 1;
    EXPECT_EQ(keys[0].character, c.key.character) << type << " " << c.bytes + 1;
  }
}

TEST(TerminalKeysTest, TmuxKeysWithModifiersByTheirTerminfoNames) {
  ExpectKeys("tmux-256color",
             {
                 {"\x1bOD", {vk::Left, 0, {}}},
                 {"\x1b[1;2D", {vk::Left, kShift, {}}},           // kLFT
                 {"\x1b[1;5D", {vk::Left, kCtrl, {}}},            // kLFT5
                 {"\x1b[1;3C", {vk::Right, kAlt, {}}},            // kRIT3
                 {"\x1b[1;2A", {vk::Up, kShift, {}}},             // kUP
                 {"\x1bOB", {vk::Down, 0, {}}},
                 {"\x1b[1~", {vk::Home, 0, {}}},
                 {"\x1b[1;5F", {vk::End, kCtrl, {}}},             // kEND5
                 {"\x1b[5;5~", {vk::Prior, kCtrl, {}}},           // kPRV5
                 {"\x1b[6~", {vk::Next, 0, {}}},
                 {"\x1b[2;2~", {vk::Insert, kShift, {}}},         // kIC
                 {"\x1b[3;5~", {vk::Delete, kCtrl, {}}},          // kDC5
                 {"\x1bOP", {vk::F1, 0, {}}},
                 {"\x1b[21~", {vk::F10, 0, {}}},
                 {"\x1b[24~", {vk::F12, 0, {}}},
                 {"\x1b[1;2P", {vk::F1, kShift, {}}},             // kf13
                 {"\x1b[1;5Q", {vk::F1 + 1, kCtrl, {}}},          // kf26
                 {"\x1b[15;3~", {vk::F1 + 4, kAlt, {}}},          // kf53
                 {"\x1b[1;3S", {vk::F4, kAlt, {}}},               // kf52: Alt+F4
                 {"\x1b[23;6~", {vk::F11, kCtrl | kShift, {}}},   // kf47
                 // Beyond terminfo's names: made from kf11 and kf12.
                 {"\x1b[23;7~", {vk::F11, kCtrl | kAlt, {}}},
                 {"\x1b[24;7~", {vk::F12, kCtrl | kAlt, {}}},
             });
}

TEST(TerminalKeysTest, CharactersControlsAndAltAsEscapeFirst) {
  ExpectKeys("tmux-256color",
             {
                 {"\r", {vk::Return, 0, 13}},
                 {"\n", {vk::Return, kCtrl, 13}},
                 {"\x7f", {vk::Back, 0, 8}},
                 {"\t", {vk::Tab, 0, 9}},
                 {"\x1b[Z", {vk::Tab, kShift, 9}},
                 {"\x1b", {vk::Escape, 0, 27}},
                 {"\x03", {'C', kCtrl, 3}},
                 {"\x1a", {'Z', kCtrl, 26}},
                 {"a", {'A', 0, 'a'}},
                 {"F", {'F', kShift, 'F'}},
                 {"7", {'7', 0, '7'}},
                 {" ", {vk::Space, 0, ' '}},
                 {";", {0, 0, ';'}},
                 {"\xc3\xa9", {0, 0, 233}},  // é
                 {"\xc3\xa7", {0, 0, 231}},  // ç
                 {"\xc3\xa3", {0, 0, 227}},  // ã
                 {"\xe2\x82\xac", {0, 0, 0x80}},  // €
                 {"\x1b" "f", {'F', kAlt, 'f'}},
                 {"\x1b\x1b[1;5D", {vk::Left, kCtrl | kAlt, {}}},
             });
  // Characters Windows-1252 lacks, and the C1 controls, give no key.
  PipedTerminal terminal("tmux-256color");
  EXPECT_TRUE(terminal.Keys("\xe6\x97\xa5").empty());
  EXPECT_TRUE(terminal.Keys("\xc2\x85").empty());
}

TEST(TerminalKeysTest, XtermAndTheLinuxConsole) {
  ExpectKeys("xterm-256color", {
                                   {"\x1bOD", {vk::Left, 0, {}}},
                                   {"\x1b[1;5D", {vk::Left, kCtrl, {}}},
                                   {"\x1bOH", {vk::Home, 0, {}}},
                                   {"\x1b[24;7~", {vk::F12, kCtrl | kAlt, {}}},
                               });
  ExpectKeys("linux", {
                          {"\x1b[[A", {vk::F1, 0, {}}},
                          {"\x1b[D", {vk::Left, 0, {}}},
                          {"\x1b[24~", {vk::F12, 0, {}}},
                      });
}

TEST(TerminalKeysTest, SeveralKeysInOneRead) {
  PipedTerminal terminal("tmux-256color");
  const std::vector<KeyStroke> keys = terminal.Keys("\x1bODa\x1b[1;5D\r");
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0], (KeyStroke{vk::Left, 0, {}}));
  EXPECT_EQ(keys[1], (KeyStroke{'A', 0, 'a'}));
  EXPECT_EQ(keys[2], (KeyStroke{vk::Left, kCtrl, {}}));
  EXPECT_EQ(keys[3], (KeyStroke{vk::Return, 0, 13}));
}

// A byte that starts no UTF-8 character (what a Latin-1 terminal sends for
// é, a sequence cut short or malformed) is that byte in Windows-1252, and
// the bytes after it stand on their own: the Enter after it stays an Enter.
TEST(TerminalKeysTest, BrokenUtf8IsTakenAsWindows1252AndSwallowsNothing) {
  struct BrokenCase {
    std::string bytes;
    std::vector<uint8_t> typed;
  };
  const std::vector<BrokenCase> cases = {
      {"\xe9", {0xE9}},                         // é from a Latin-1 terminal
      {"\xc3", {0xC3}},                         // the first byte of é alone
      {"\xff", {0xFF}},                         // never in UTF-8
      {"\x80", {0x80}},                         // a continuation byte alone: €
      {"\xe2\x82", {0xE2, 0x82}},               // € cut after two of its bytes
      {"\xf0\x9f\x98", {0xF0, 0x9F, 0x98}},     // an emoji cut short
      {"\xc0\xa9", {0xC0, 0xA9}},               // overlong
      {"\xed\xa0\x80", {0xED, 0xA0, 0x80}},     // a surrogate
      {"\xf4\x90\x80\x80", {0xF4, 0x80, 0x80}},  // beyond U+10FFFF; 0x90 types nothing
      {"\xe9" "a", {0xE9, 'a'}},
      {"\x81", {}},                             // undefined in Windows-1252: nothing
      {"\xc3\xa9", {0xE9}},                     // whole, as before: é
  };
  PipedTerminal terminal("xterm-256color");
  for (const BrokenCase& c : cases) {
    const std::vector<KeyStroke> keys = terminal.Keys(c.bytes + "\r");
    const std::string shown = testing::PrintToString(c.bytes);
    ASSERT_FALSE(keys.empty()) << shown;
    EXPECT_EQ(keys.back(), (KeyStroke{vk::Return, 0, 13})) << shown;
    std::vector<uint8_t> typed;
    for (size_t i = 0; i + 1 < keys.size(); ++i) typed.push_back(keys[i].character.value_or(0));
    EXPECT_EQ(typed, c.typed) << shown;
  }
  // With nothing after it, it comes after the short wait for the rest.
  EXPECT_EQ(terminal.Keys("\xe9"), (std::vector<KeyStroke>{{0, 0, 0xE9}}));
}

// The messages of a key, as the window's keyboard sends them: key-down,
// its character (never with Alt), key-up at once.
TEST(TerminalKeysTest, MessagesOfAKey) {
  constexpr intptr_t kUp = (intptr_t{1} << 30) | (intptr_t{1} << 31);
  constexpr intptr_t kAltBit = intptr_t{1} << 29;
  struct MessageCase {
    KeyStroke key;
    std::vector<KeyMessage> messages;
  };
  const std::vector<MessageCase> cases = {
      {{vk::Return, 0, 13},
       {{{msg::KeyDown, vk::Return, 1}, 0}, {{msg::Char, 13, 1}, 0}, {{msg::KeyUp, vk::Return, 1 | kUp}, 0}}},
      {{vk::Left, kCtrl, {}},
       {{{msg::KeyDown, vk::Left, 1}, kCtrl}, {{msg::KeyUp, vk::Left, 1 | kUp}, kCtrl}}},
      {{vk::F4, kAlt, {}},
       {{{msg::SysKeyDown, vk::F4, 1 | kAltBit}, kAlt},
        {{msg::SysKeyUp, vk::F4, 1 | kAltBit | kUp}, kAlt}}},
      {{'F', kAlt, 'f'},
       {{{msg::SysKeyDown, 'F', 1 | kAltBit}, kAlt}, {{msg::SysKeyUp, 'F', 1 | kAltBit | kUp}, kAlt}}},
      {{vk::F10, 0, {}}, {{{msg::SysKeyDown, vk::F10, 1}, 0}, {{msg::SysKeyUp, vk::F10, 1 | kUp}, 0}}},
      // The Braille switches are on Ctrl+Shift+F11/F12 too, as in the window.
      {{vk::F11, kCtrl | kShift, {}},
       {{{msg::KeyDown, vk::F11, 1 | kAltBit}, kCtrl | kAlt},
        {{msg::KeyUp, vk::F11, 1 | kAltBit | kUp}, kCtrl | kAlt}}},
      {{0, 0, 233}, {{{msg::Char, 233, 1}, 0}}},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(KeyStrokeMessages(c.key), c.messages) << int{c.key.virtualKey};
  }
}

TEST(TerminalKeysTest, ModifiedSequencesOfXtermsFamily) {
  EXPECT_EQ(ModifiedSequence("\x1b[23~", kCtrl | kAlt), "\x1b[23;7~");
  EXPECT_EQ(ModifiedSequence("\x1bOP", kCtrl), "\x1b[1;5P");
  EXPECT_EQ(ModifiedSequence("\x1b[A", kShift | kAlt | kCtrl), "\x1b[1;8A");
  EXPECT_EQ(ModifiedSequence("\x1b[[A", kCtrl), std::nullopt);
  EXPECT_EQ(ModifiedSequence("\x1b[2x~", kCtrl), std::nullopt);
  EXPECT_EQ(ModifiedSequence("\x7f", kCtrl), std::nullopt);
}

}  // namespace
}  // namespace pinorama::platform
