// Terminals of the kitty keyboard protocol: how the game asks for it, the
// key events they send and the strokes that come of them, and what is
// given back at the end.  Also the terminal's title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_queue_platform.h"
#include "platform/terminal/curses_screen.h"
#include "platform/terminal/key_strokes.h"
#include "platform/terminal/kitty_keys.h"

namespace pinorama::platform {
namespace {

constexpr uint8_t kShift = kModShift, kCtrl = kModCtrl, kAlt = kModAlt;
constexpr KeyPhase kTap = KeyPhase::Tap, kPress = KeyPhase::Press, kRepeat = KeyPhase::Repeat,
                   kRelease = KeyPhase::Release;

struct DecodeCase {
  const char* bytes;
  std::vector<KeyStroke> strokes;
};

void ExpectDecoded(const std::vector<DecodeCase>& cases) {
  for (const DecodeCase& c : cases) {
    kitty::KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed(c.bytes), c.strokes) << testing::PrintToString(std::string(c.bytes));
    EXPECT_FALSE(decoder.Waiting()) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KittyKeysTest, KeyEventsWithPressRepeatAndRelease) {
  ExpectDecoded({
      // Letters: press with the text they type, repeat, release.
      {"\x1b[102;;102u", {{'F', 0, 'f', kPress}}},
      {"\x1b[102;1:2;102u", {{'F', 0, 'f', kRepeat}}},
      {"\x1b[102;1:3u", {{'F', 0, {}, kRelease}}},
      {"\x1b[102;2;70u", {{'F', kShift, 'F', kPress}}},
      {"\x1b[32;;32u", {{vk::Space, 0, ' ', kPress}}},
      {"\x1b[55;;55u", {{'7', 0, '7', kPress}}},
      // Accented letters type their Windows-1252 byte, whether the layout
      // has a key for them or a dead key made them (key code 0).
      {"\x1b[233;;233u", {{0, 0, 233, kPress}}},
      {"\x1b[231;;231u", {{0, 0, 231, kPress}}},
      {"\x1b[0;;227u", {{0, 0, 227, kPress}}},
      {"\x1b[233;1:3u", {}},
      // Text of two characters: the second on its own.
      {"\x1b[0;;126:97u", {{0, 0, '~', kPress}, {0, 0, 'a', kPress}}},
      // Without text said: the key's own character, as far as it types one.
      {"\x1b[97u", {{'A', 0, 'a', kPress}}},
      {"\x1b[97;2u", {{'A', kShift, 'A', kPress}}},
      {"\x1b[99;5u", {{'C', kCtrl, 3, kPress}}},
      {"\x1b[102;3u", {{'F', kAlt, {}, kPress}}},
      // Modifier keys alone type nothing.
      {"\x1b[57441;2u", {{vk::Shift, kShift, {}, kPress}}},
      {"\x1b[57448;5u", {{vk::Control, kCtrl, {}, kPress}}},
      {"\x1b[57443;3:3u", {{vk::Menu, kAlt, {}, kRelease}}},
      {"\x1b[57358;65u", {{vk::Capital, 0, {}, kPress}}},  // Caps Lock state: no modifier
      // Keys the protocol numbers.
      {"\x1b[13u", {{vk::Return, 0, 13, kPress}}},
      {"\x1b[13;1:3u", {{vk::Return, 0, {}, kRelease}}},
      {"\x1b[27u", {{vk::Escape, 0, 27, kPress}}},
      {"\x1b[127u", {{vk::Back, 0, 8, kPress}}},
      {"\x1b[9;2u", {{vk::Tab, kShift, 9, kPress}}},
      {"\x1b[57414u", {{vk::Return, 0, 13, kPress}}},
      {"\x1b[57399;;48u", {{vk::Numpad0, 0, '0', kPress}}},
      {"\x1b[57376;2u", {{vk::F13, kShift, {}, kPress}}},
      {"\x1b[57362;5u", {{vk::Cancel, kCtrl, {}, kPress}}},  // Ctrl+Pause: Ctrl+Break
      {"\x1b[57428u", {}},                                  // a media key: none here
      // The legacy shapes, with modifiers and event types.
      {"\x1b[A", {{vk::Up, 0, {}, kPress}}},
      {"\x1b[1;1:2A", {{vk::Up, 0, {}, kRepeat}}},
      {"\x1b[1;1:3A", {{vk::Up, 0, {}, kRelease}}},
      {"\x1b[1;5:3D", {{vk::Left, kCtrl, {}, kRelease}}},
      {"\x1b[1;2P", {{vk::F1, kShift, {}, kPress}}},
      {"\x1b[13~", {{vk::F1 + 2, 0, {}, kPress}}},
      {"\x1b[3;1:3~", {{vk::Delete, 0, {}, kRelease}}},
      {"\x1b[23;6:1~", {{vk::F11, kCtrl | kShift, {}, kPress}}},
      {"\x1b[23;6:3~", {{vk::F11, kCtrl | kShift, {}, kRelease}}},
      {"\x1b[24;7~", {{vk::F12, kCtrl | kAlt, {}, kPress}}},
      // What terminals send without the protocol: taps.
      {"a", {{'A', 0, 'a', kTap}}},
      {"\xc3\xa9", {{0, 0, 233, kTap}}},
      {"\r", {{vk::Return, 0, 13, kTap}}},
      {"\x1b" "f", {{'F', kAlt, 'f', kTap}}},
      {"\x1bOP", {{vk::F1, 0, {}, kTap}}},
      {"\x1b[Z", {{vk::Tab, kShift, 9, kTap}}},
      {"\x1b\x1b[1;5D", {{vk::Escape, 0, 27, kTap}, {vk::Left, kCtrl, {}, kPress}}},
  });
}

TEST(KittyKeysTest, AnswersAndMalformedSequencesGiveNoKeyAndStopNothing) {
  const std::string tooLong = "\x1b[" + std::string(80, '1') + "u";
  ExpectDecoded({
      {"\x1b[?27u", {}},                 // the flags answer
      {"\x1b[?62;22c", {}},              // the device attributes
      {"\x1b[>1u", {}},
      {"\x1b[u", {}},
      {"\x1b[1;0u", {}},                 // no modifier set 0
      {"\x1b[102;1:9u", {}},             // no event type 9
      {"\x1b[99999999u", {}},            // no such key code
      {"\x1b[1;5$u", {}},                // intermediate byte
      {"\x1b[1;5y", {}},                 // unknown final
      {"\x1b[99~", {}},
      {"\x1b[2;5A", {}},                 // only 1 before a letter
      {tooLong.c_str(), {}},
      // Broken off by the next sequence, which comes through.
      {"\x1b[1;5\x1b[97;;97u", {{'A', 0, 'a', kPress}}},
      {"\x1b[12\r", {{vk::Return, 0, 13, kTap}}},
  });
  // Bytes that start no UTF-8 character stand for themselves in
  // Windows-1252, as without the protocol; what follows comes through.
  ExpectDecoded({
      {"\x80\xff", {{0, 0, 0x80, kTap}, {0, 0, 0xFF, kTap}}},
      {"\xc3\x1b[13u", {{0, 0, 0xC3, kTap}, {vk::Return, 0, 13, kPress}}},
      {"\xe9\r", {{0, 0, 0xE9, kTap}, {vk::Return, 0, 13, kTap}}},
  });
}

TEST(KittyKeysTest, SequencesCutAcrossReadsWaitForTheRest) {
  kitty::KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b").empty());
  EXPECT_TRUE(decoder.Feed("[10").empty());
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_EQ(decoder.Feed("2;;102u\xc3"), (std::vector<KeyStroke>{{'F', 0, 'f', kPress}}));
  EXPECT_EQ(decoder.Feed("\xa7"), (std::vector<KeyStroke>{{0, 0, 231, kTap}}));
  EXPECT_FALSE(decoder.Waiting());
  // A sequence that never ends is not waited for past a bound.
  EXPECT_TRUE(decoder.Feed("\x1b[").empty());
  EXPECT_TRUE(decoder.Feed(std::string(40, ';')).empty());
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_TRUE(decoder.Feed(std::string(40, ';')).empty());
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.Feed("\x1b[13u"), (std::vector<KeyStroke>{{vk::Return, 0, 13, kPress}}));
  // Bytes sent before the protocol was on are taps.
  EXPECT_EQ(decoder.FeedLegacy("\x1b[1;5D"), (std::vector<KeyStroke>{{vk::Left, kCtrl, {}, kTap}}));
}

// Repeats and releases as the window's keyboard sends them.
TEST(KittyKeysTest, MessagesOfPressRepeatAndRelease) {
  constexpr intptr_t kWasDown = intptr_t{1} << 30;
  constexpr intptr_t kUp = kWasDown | (intptr_t{1} << 31);
  constexpr intptr_t kAltBit = intptr_t{1} << 29;
  struct MessageCase {
    KeyStroke key;
    std::vector<KeyMessage> messages;
  };
  const std::vector<MessageCase> cases = {
      {{'F', 0, 'f', kPress}, {{{msg::KeyDown, 'F', 1}, 0}, {{msg::Char, 'f', 1}, 0}}},
      {{'F', 0, 'f', kRepeat},
       {{{msg::KeyDown, 'F', 1 | kWasDown}, 0}, {{msg::Char, 'f', 1 | kWasDown}, 0}}},
      {{'F', 0, {}, kRelease}, {{{msg::KeyUp, 'F', 1 | kUp}, 0}}},
      {{vk::Control, kCtrl, {}, kPress}, {{{msg::KeyDown, vk::Control, 1}, kCtrl}}},
      {{vk::Menu, 0, {}, kRelease}, {{{msg::SysKeyUp, vk::Menu, 1 | kAltBit | kUp}, 0}}},
      {{vk::F12, kCtrl | kShift, {}, kRelease},
       {{{msg::KeyUp, vk::F12, 1 | kAltBit | kUp}, kCtrl | kAlt}}},
      {{0, 0, 233, kPress}, {{{msg::Char, 233, 1}, 0}}},
      {{0, 0, 233, kRelease}, {}},
  };
  for (const MessageCase& c : cases) {
    EXPECT_EQ(KeyStrokeMessages(c.key), c.messages) << int{c.key.virtualKey};
  }
}

TEST(KittyKeysTest, QueryAnswersAmongTypedKeys) {
  kitty::QueryAnswers answers;
  EXPECT_EQ(answers.Take("a\x1b[A\x1b[?"), "a\x1b[A");
  EXPECT_EQ(answers.Answered(), 0u);
  EXPECT_EQ(answers.Take("0u\xc3\xa9\x1b[?62;22"), "\xc3\xa9");
  EXPECT_EQ(answers.FlagsOf(0), 0);
  EXPECT_EQ(answers.Take("c\x1b[?62;c"), "");
  EXPECT_EQ(answers.Answered(), 2u);
  EXPECT_EQ(answers.FlagsOf(0), 0);
  EXPECT_EQ(answers.FlagsOf(1), std::nullopt);  // attributes alone: no protocol
  EXPECT_EQ(answers.Take("\x1b[?27u"), "");
  EXPECT_EQ(answers.FlagsOf(2), 27);          // flags come, attributes still awaited
  EXPECT_EQ(answers.Take("\x1b[?1;2$y\x1b"), "\x1b[?1;2$y");
  EXPECT_EQ(answers.Rest(), "\x1b");
}

// A terminal whose keyboard is a pipe holding what it answers and what the
// player typed, and whose screen is a file.
class ScriptedTerminal {
 public:
  explicit ScriptedTerminal(const char* type) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int fds[2];
    if (pipe(fds) != 0) return;
    input_ = fdopen(fds[0], "r");
    writeFd_ = fds[1];
    output_ = std::tmpfile();
    std::string error;
    screen_ = CursesScreen::OpenOn(type, output_, input_, error);
    EXPECT_NE(screen_, nullptr) << error;
  }
  ~ScriptedTerminal() {
    screen_.reset();
    if (input_ != nullptr) std::fclose(input_);
    if (output_ != nullptr) std::fclose(output_);
    if (writeFd_ >= 0) close(writeFd_);
  }

  CursesScreen& Screen() { return *screen_; }
  void Type(const std::string& bytes) {
    EXPECT_EQ(write(writeFd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Everything written to the terminal since the last call (all of it
  // once the screen is closed).
  std::string Written() {
    std::string all;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = pread(fileno(output_), buffer, sizeof buffer, static_cast<off_t>(all.size()))) > 0) {
      all.append(buffer, static_cast<size_t>(n));
    }
    std::string since = all.substr(seen_);
    seen_ = all.size();
    return since;
  }
  std::string WrittenAtTheEnd() {
    screen_.reset();
    return Written();
  }

 private:
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
  int writeFd_ = -1;
  size_t seen_ = 0;
  std::unique_ptr<CursesScreen> screen_;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(KittyKeysTest, ATerminalOfTheProtocolGivesReleasesUntilTheEnd) {
  ScriptedTerminal terminal("xterm-256color");
  // Typed before the game asked, then the answers to both queries.
  terminal.Type("x\x1b[?0u\x1b[?62;22c\x1b[?27u\x1b[?62;22c");
  terminal.Written();
  ASSERT_TRUE(terminal.Screen().AskForKeyReleases(2000));
  EXPECT_TRUE(terminal.Screen().ReportsKeyReleases());
  EXPECT_EQ(terminal.Written(), "\x1b[?u\x1b[c\x1b[>27u\x1b[?u\x1b[c");
  terminal.Type("\x1b[102;;102u\x1b[102;1:3u");
  EXPECT_EQ(terminal.Screen().ReadKeys(),
            (std::vector<KeyStroke>{{'X', 0, 'x', kTap}, {'F', 0, 'f', kPress}, {'F', 0, {}, kRelease}}));
  EXPECT_TRUE(Contains(terminal.Screen().RestoreSequence(), "\x1b[<u"));
  const std::string end = terminal.WrittenAtTheEnd();
  // Popped on the game's screen, before ncurses leaves it.
  ASSERT_TRUE(Contains(end, "\x1b[<u"));
  EXPECT_LT(end.find("\x1b[<u"), end.find("\x1b[?1049l"));
}

TEST(KittyKeysTest, WithoutTheProtocolKeysTypedMeanwhileAreKept) {
  struct Case {
    const char* name;
    const char* answers;
    bool popped;  // pushed, found not in force, popped
  };
  for (const Case& c : {Case{"attributes only", "\xc3\xa9\x1b[?62;22c", false},
                        Case{"flags not in force", "\xc3\xa9\x1b[?0u\x1b[?62;22c\x1b[?1u\x1b[?62;22c", true}}) {
    ScriptedTerminal terminal("xterm-256color");
    terminal.Type(c.answers);
    EXPECT_FALSE(terminal.Screen().AskForKeyReleases(2000)) << c.name;
    EXPECT_FALSE(terminal.Screen().ReportsKeyReleases()) << c.name;
    terminal.Type("\x1b[1;5D");
    EXPECT_EQ(terminal.Screen().ReadKeys(),
              (std::vector<KeyStroke>{{0, 0, 233, kTap}, {vk::Left, kCtrl, {}, kTap}}))
        << c.name;
    EXPECT_FALSE(Contains(terminal.Screen().RestoreSequence(), "\x1b[<u")) << c.name;
    const std::string all = terminal.WrittenAtTheEnd();
    EXPECT_EQ(Contains(all, "\x1b[>27u"), c.popped) << c.name;
    EXPECT_EQ(Contains(all, "\x1b[<u"), c.popped) << c.name;
  }
}

TEST(KittyKeysTest, ATerminalThatDoesNotAnswerCostsOneBoundedWait) {
  ScriptedTerminal terminal("xterm-256color");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(terminal.Screen().AskForKeyReleases(100));
  // The wait ended because its time was up (however late a busy machine
  // let it return), not for an answer: the answer, come too late, is no key.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
  terminal.Type("\x1b[?62;22ca");
  EXPECT_EQ(terminal.Screen().ReadKeys(), (std::vector<KeyStroke>{{'A', 0, 'a', kTap}}));
}

TEST(KittyKeysTest, TitlesInTheTerminalsCharacterSetAndTheOldTitleBack) {
  {
    ScriptedTerminal terminal("xterm-256color");
    EXPECT_TRUE(Contains(terminal.Written(), "\x1b[22;2t"));
    terminal.Screen().SetTitle("Caf\xe9 \x80\x07!");  // a control would end the title early
    EXPECT_EQ(terminal.Written(), "\x1b]2;Caf\xc3\xa9 \xe2\x82\xac!\a");
    EXPECT_TRUE(Contains(terminal.Screen().RestoreSequence(), "\x1b[23;2t"));
    const std::string end = terminal.WrittenAtTheEnd();
    ASSERT_TRUE(Contains(end, "\x1b[23;2t"));
    EXPECT_LT(end.find("\x1b[23;2t"), end.find("\x1b[?1049l"));
  }
  {
    // tmux's description names its title sequences.
    ScriptedTerminal terminal("tmux-256color");
    terminal.Written();
    terminal.Screen().SetTitle("Programa terminado");
    EXPECT_EQ(terminal.Written(), "\x1b]0;Programa terminado\a");
  }
  {
    // The Linux console has no title: nothing is sent.
    ScriptedTerminal terminal("linux");
    terminal.Screen().SetTitle("Programa terminado");
    const std::string all = terminal.WrittenAtTheEnd();
    EXPECT_FALSE(Contains(all, "Programa")) << all;
    EXPECT_FALSE(Contains(all, "\x1b[22;2t")) << all;
  }
}

}  // namespace
}  // namespace pinorama::platform
