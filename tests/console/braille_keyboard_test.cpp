/*
 * Tests BrailleKeyboard, which reads chords of the six dot keys F D S J K L plus the space bar and
 * types characters through a BrailleHost. FakeHost records each tone with the mode in effect while
 * it played, the typed queue, drops and the Ctrl state. A chord is built from ChordKeyDown and
 * ChordKeyUp calls, and its character comes when the last held key is released. Mode 2 adds
 * capital and number signs, while mode 1 types the signs as plain characters. SetBrailleMode
 * sounds its tones before the new mode takes effect.
 */
#include "console/braille_keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pinorama::console {
namespace {

// Keeping the mode seen during each tone lets the switch tests check that tones sound before the
// mode changes.
struct HeardTone {
  uint16_t hz;
  uint16_t milliseconds;
  int modeWhilePlaying;
  bool operator==(const HeardTone&) const = default;
};

class FakeHost final : public BrailleHost {
 public:
  void PlayToneFor(uint16_t hz, uint16_t milliseconds) override {
    // `keyboard` is null until the fixture links it, which is why -1 is recorded.
    tones.push_back({hz, milliseconds, keyboard != nullptr ? keyboard->BrailleMode : -1});
  }
  // Tells the keyboard how full the queue is; the full-queue test shows 64 characters fit.
  int QueuedKeyCount() override { return static_cast<int>(queue.size()); }
  void AppendKey(uint8_t code) override { queue.push_back(static_cast<char>(code)); }
  void KeyDropped() override { ++dropped; }
  bool CtrlHeld() override { return ctrl; }

  const BrailleKeyboard* keyboard = nullptr;
  std::vector<HeardTone> tones;
  std::string queue;
  int dropped = 0;
  bool ctrl = false;
};

constexpr uint8_t kSpace = 32;

// "1" to "6" are the dots, " " the space bar.
uint8_t KeyOf(char dotOrSpace) {
  // Dot n maps to character n-1 of this string: '1' gives 'F', '4' gives 'J'.
  constexpr std::string_view kDotKeys = "FDSJKL";
  return dotOrSpace == ' ' ? kSpace : static_cast<uint8_t>(kDotKeys.at(static_cast<std::size_t>(dotOrSpace - '1')));
}

class BrailleKeyboardTest : public ::testing::Test {
 protected:
  // Links the host back to the keyboard so tones can read the mode. `host` is declared before
  // `kb`, so it exists when `kb` is built from it.
  BrailleKeyboardTest() { host.keyboard = &kb; }

  void Press(char dot) { EXPECT_TRUE(kb.ChordKeyDown(KeyOf(dot))) << dot; }
  bool Release(char dot) { return kb.ChordKeyUp(KeyOf(dot)); }

  // Presses the keys in order, then releases them in the same order.
  void Chord(std::string_view dots) {
    for (char d : dots) Press(d);
    for (char d : dots) EXPECT_TRUE(Release(d)) << dots;
  }

  // Returns the whole queue, including characters typed before this call.
  std::string Type(int mode, std::initializer_list<std::string_view> chords) {
    kb.BrailleMode = mode;
    for (auto dots : chords) Chord(dots);
    return host.queue;
  }

  FakeHost host;
  BrailleKeyboard kb{host};
};

// The table is indexed by the chord's dot bits, with dot n as bit n-1. The capital sign, dots 4
// and 6, is 8 + 32 = 40. The number sign, dots 3 to 6, is 4 + 8 + 16 + 32 = 60.
TEST_F(BrailleKeyboardTest, TableHoldsSixtyFourDistinctCharactersAndNoMarker) {
  std::set<uint8_t> distinct(BrailleTable.begin(), BrailleTable.end());
  EXPECT_EQ(distinct.size(), 64u);
  EXPECT_EQ(distinct.count(NoCharMarker), 0u);
  EXPECT_EQ(BrailleTable[40], CapitalSignChar);
  EXPECT_EQ(BrailleTable[60], NumberSignChar);
}

TEST_F(BrailleKeyboardTest, OnlyTheSevenChordKeysAreConsumedOnKeyDown) {
  for (uint8_t vk : std::initializer_list<uint8_t>{'F', 'D', 'S', 'J', 'K', 'L', 32}) EXPECT_TRUE(kb.ChordKeyDown(vk)) << int{vk};
  // The six dots set bits 1 to 32 (63 in all), and the space bar adds 64.
  EXPECT_EQ(kb.ChordDots, 127);
  EXPECT_EQ(kb.ChordKeysDown, 127);

  BrailleKeyboard fresh{host};
  // Every other key is refused and leaves both masks at zero.
  for (uint8_t vk : std::initializer_list<uint8_t>{'A', 'G', 'Z', '1', 13, 16, 17, 37, 112}) {
    EXPECT_FALSE(fresh.ChordKeyDown(vk)) << int{vk};
  }
  EXPECT_EQ(fresh.ChordDots, 0);
  EXPECT_EQ(fresh.ChordKeysDown, 0);
}

struct ChordCase {
  const char* dots;
  uint8_t typed;
};

// Lets gtest print a failing case as its dots and code.
void PrintTo(const ChordCase& c, std::ostream* os) { *os << '"' << c.dots << "\" -> " << int{c.typed}; }

class BrailleChordTest : public BrailleKeyboardTest,
                         public ::testing::WithParamInterface<std::tuple<int, ChordCase>> {};

TEST_P(BrailleChordTest, ChordTypesItsCharacter) {
  const auto& [mode, chord] = GetParam();
  // Each chord types the same character in mode 1 and mode 2, and it leaves both masks cleared.
  EXPECT_EQ(Type(mode, {chord.dots}), std::string(1, static_cast<char>(chord.typed)));
  EXPECT_EQ(kb.ChordDots, 0);
  EXPECT_EQ(kb.ChordKeysDown, 0);
}

// With the space bar, the cell's character keeps only its low five bits, and all four cases fit
// this. 134 is m (0x6D), giving 0x0D; 125 is h, giving 0x08; 1246 is 0xE0, giving 0.
constexpr ChordCase kChords[] = {
    // The letters, as every Braille alphabet has them.
    {"1", 'a'}, {"12", 'b'}, {"14", 'c'}, {"145", 'd'}, {"15", 'e'}, {"124", 'f'},
    {"1245", 'g'}, {"125", 'h'}, {"24", 'i'}, {"245", 'j'}, {"13", 'k'}, {"123", 'l'},
    {"134", 'm'}, {"1345", 'n'}, {"135", 'o'}, {"1234", 'p'}, {"12345", 'q'}, {"1235", 'r'},
    {"234", 's'}, {"2345", 't'}, {"136", 'u'}, {"1236", 'v'}, {"2456", 'w'}, {"1346", 'x'},
    {"13456", 'y'}, {"1356", 'z'},
    // Portuguese letters and punctuation (Windows-1252).
    {"12346", 0xE7}, {"12356", 0xE1}, {"123456", 0xE9}, {"34", 0xED}, {"346", 0xF3},
    {"23456", 0xFA}, {"1246", 0xE0}, {"16", 0xE2}, {"126", 0xEA}, {"1456", 0xF4},
    {"345", 0xE3}, {"246", 0xF5}, {"2", ','}, {"23", ';'}, {"25", ':'}, {"26", '?'},
    {"235", '!'}, {"3", '\''}, {"36", '-'},
    // With the space bar: a space, or the control character of the cell.
    {" ", ' '}, {" 1", 0x01}, {"1 34", 0x0D}, {"12 5", 0x08}, {"1246 ", 0},
};

INSTANTIATE_TEST_SUITE_P(BothModes, BrailleChordTest,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::ValuesIn(kChords)));

// The string starts sorted, so next_permutation walks all 24 release orders. Nothing may be typed
// until the fourth release.
TEST_F(BrailleKeyboardTest, CharacterComesWhenTheLastHeldKeyIsReleasedInAnyOrder) {
  std::string order = "1246";
  do {
    host.queue.clear();
    kb.BrailleMode = 1;
    for (char d : std::string_view("1246")) Press(d);
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      EXPECT_TRUE(Release(order[i]));
      EXPECT_EQ(host.queue, "") << order;
    }
    EXPECT_TRUE(Release(order.back()));
    EXPECT_EQ(host.queue, "\xE0") << order;
  } while (std::next_permutation(order.begin(), order.end()));
}

// Dot 3 is pressed while dot 2 is still held, so it joins the chord: dots 1, 2 and 3 type 'l'.
TEST_F(BrailleKeyboardTest, KeyPressedBeforeTheChordEndsJoinsIt) {
  kb.BrailleMode = 1;
  Press('1');
  Press('2');
  Release('1');
  Press('3');
  Release('2');
  EXPECT_EQ(host.queue, "");
  Release('3');
  EXPECT_EQ(host.queue, "l");
}

// A letter key outside the chord, released with nothing held, returns true and types a space in
// both modes.
TEST_F(BrailleKeyboardTest, OtherLetterKeyReleasedAloneTypesASpace) {
  for (int mode : {1, 2}) {
    host.queue.clear();
    kb.BrailleMode = mode;
    EXPECT_TRUE(kb.ChordKeyUp('A'));
    EXPECT_EQ(host.queue, " ") << mode;
  }
  // While a chord is being formed it is only a key-up inside the chord.
  host.queue.clear();
  Press('1');
  EXPECT_TRUE(kb.ChordKeyUp('A'));
  EXPECT_EQ(host.queue, "");
  Release('1');
  EXPECT_EQ(host.queue, "a");
}

struct SignsCase {
  const char* name;
  int mode;
  std::vector<std::string_view> chords;
  std::string typed;
};

TEST_F(BrailleKeyboardTest, SignsAreInterpretedOnlyInModeTwo) {
  // In mode 2, the number sign makes the letters a to j type digits ("245", j, gives '0'), makes
  // dot 3 a full stop, and makes dot 5 a '~' that ends the mode. One capital sign capitalises the
  // next letter; a second locks capitals until a space chord. Mode 1 types the signs themselves,
  // as '{' and '#'.
  const SignsCase cases[] = {
      {"digits, full stop, tilde ends number mode", 2, {"3456", "1", "245", "3", "5", "1"}, "10.~a"},
      {"number mode keeps other characters", 2, {"3456", "13", "2", "12"}, "k,2"},
      {"space chord ends number mode", 2, {"3456", " ", "1"}, " a"},
      {"capital sign capitalises one letter", 2, {"46", "1", "12"}, "Ab"},
      {"two capital signs lock capitals", 2, {"46", "46", "1", "12", "1345"}, "ABN"},
      {"space chord ends the lock", 2, {"46", "46", "1", " ", "1"}, "A a"},
      {"space control chord ends the lock", 2, {"46", "46", "1", "1 34", "1"}, "A\ra"},
      {"capital sign is spent on an accented letter", 2, {"46", "12346", "1"}, "\xE7" "a"},
      {"capital sign is spent on punctuation", 2, {"46", "2", "1"}, ",a"},
      {"number sign keeps the capital sign", 2, {"46", "3456", "13"}, "K"},
      {"signs alone type nothing", 2, {"46", "3456", "46", "46"}, ""},
      {"mode one types the signs", 1, {"46", "1", "3456", "1"}, "{a#a"},
  };
  for (const auto& c : cases) {
    host.queue.clear();
    BrailleKeyboard fresh{host};
    fresh.BrailleMode = c.mode;
    for (auto dots : c.chords) {
      // The returned values are not checked here; only the typed text counts.
      for (char d : dots) fresh.ChordKeyDown(KeyOf(d));
      for (char d : dots) fresh.ChordKeyUp(KeyOf(d));
    }
    EXPECT_EQ(host.queue, c.typed) << c.name;
  }
}

// With Ctrl held, or on the release of a key that types nothing, ChordKeyUp returns false and
// clears all three sign flags. The chord already held stays, and it types on its own release.
TEST_F(BrailleKeyboardTest, CtrlOrANonTypingKeyUpResetsTheSignsButNotTheChord) {
  struct {
    bool ctrl;
    uint8_t vk;
  } const cases[] = {{true, 'F'}, {true, 32}, {false, 13}, {false, 16}, {false, 17}, {false, '1'}, {false, 37}};
  for (const auto& c : cases) {
    host.queue.clear();
    BrailleKeyboard fresh{host};
    fresh.BrailleMode = 2;
    for (std::string_view dots : {"46", "46", "3456"}) {
      for (char d : dots) fresh.ChordKeyDown(KeyOf(d));
      for (char d : dots) fresh.ChordKeyUp(KeyOf(d));
    }
    // Two capital signs and then the number sign leave all three flags set: the number sign does
    // not cancel the capital state.
    ASSERT_TRUE(fresh.CapitalNext && fresh.CapitalLock && fresh.NumberMode);
    fresh.ChordKeyDown('F');

    host.ctrl = c.ctrl;
    // Ctrl is read from the host at the moment of release.
    EXPECT_FALSE(fresh.ChordKeyUp(c.vk)) << int{c.vk};
    host.ctrl = false;
    EXPECT_FALSE(fresh.CapitalNext || fresh.CapitalLock || fresh.NumberMode) << int{c.vk};
    EXPECT_EQ(fresh.ChordDots, 1) << int{c.vk};
    EXPECT_EQ(fresh.ChordKeysDown, 1) << int{c.vk};
    EXPECT_EQ(host.queue, "") << int{c.vk};

    fresh.ChordKeyUp('F');
    EXPECT_EQ(host.queue, "a") << int{c.vk};
  }
}

// The first 'a' fills the queue to 64 without a drop. The next character finds it full, so it is
// dropped and reported, yet its chord is still cleared. Typing resumes once there is room.
TEST_F(BrailleKeyboardTest, FullQueueDropsTheCharacterButEndsTheChord) {
  kb.BrailleMode = 1;
  host.queue.assign(63, 'x');
  Chord("1");
  EXPECT_EQ(host.queue.size(), 64u);
  EXPECT_EQ(host.queue.back(), 'a');
  EXPECT_EQ(host.dropped, 0);

  Chord("12");
  EXPECT_EQ(host.queue.size(), 64u);
  EXPECT_EQ(host.queue.back(), 'a');
  EXPECT_EQ(kb.ChordDots, 0);
  EXPECT_EQ(host.dropped, 1);  // reported, so the player hears it

  host.queue.pop_back();
  Chord("14");
  EXPECT_EQ(host.queue.back(), 'c');
}

struct SwitchCase {
  int from;
  int requested;
  std::vector<uint16_t> tones;
  int to;
};

// Turning a mode on plays 800 Hz then 1600 Hz for mode 1, or 800 Hz then 400 Hz for mode 2, even
// when that mode is already on. A request above 2 gives mode 1. A request below 1 gives off with
// one 100 Hz tone, except that 0 to 0 is silent.
TEST_F(BrailleKeyboardTest, ModeSwitchesSoundTheirTonesBeforeTakingEffect) {
  const SwitchCase cases[] = {
      {0, 1, {800, 1600}, 1}, {1, 2, {800, 400}, 2},  {2, 1, {800, 1600}, 1}, {2, 3, {800, 1600}, 1},
      {0, 3, {800, 1600}, 1}, {0, 2, {800, 400}, 2},  {1, 0, {100}, 0},       {2, 0, {100}, 0},
      {0, 0, {}, 0},          {1, 1, {800, 1600}, 1}, {2, -1, {100}, 0},
  };
  for (const auto& c : cases) {
    host.tones.clear();
    kb.BrailleMode = c.from;
    kb.SetBrailleMode(c.requested);
    std::vector<HeardTone> expected;
    // Every tone is 200 ms long and plays while the old mode is still in effect.
    for (uint16_t hz : c.tones) expected.push_back({hz, 200, c.from});
    EXPECT_EQ(host.tones, expected) << c.from << " -> " << c.requested;
    EXPECT_EQ(kb.BrailleMode, c.to) << c.from << " -> " << c.requested;
  }
}

// Where keys have no releases (a text terminal) no chord can be read: every
// switch, and a mode from the settings, leaves the mode off with one "off"
// tone.
TEST_F(BrailleKeyboardTest, WithoutKeyReleasesTheSwitchesLeaveTheModeOff) {
  // With chords impossible, each request, even for mode 1 or 2, ends with the mode off, one 100 Hz
  // tone and the dot mask cleared.
  kb.ChordsPossible = false;
  for (const auto& [from, requested] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 1},
                                        std::pair{2, 3}, std::pair{1, 0}}) {
    host.tones.clear();
    kb.BrailleMode = from;
    kb.ChordDots = 3;
    kb.SetBrailleMode(requested);
    EXPECT_EQ(host.tones, (std::vector<HeardTone>{{100, 200, from}})) << from << " -> " << requested;
    EXPECT_EQ(kb.BrailleMode, 0);
    EXPECT_EQ(kb.ChordDots, 0);
  }
}

// Moving between modes 1 and 2 keeps the half-built chord and the sign flags; switching off clears
// them all.
TEST_F(BrailleKeyboardTest, SwitchingOffClearsTheChordStateAndSwitchingOnKeepsIt) {
  auto dirty = [this] {
    kb.ChordDots = 5;
    kb.ChordKeysDown = 4;
    kb.CapitalNext = kb.CapitalLock = kb.NumberMode = true;
  };
  dirty();
  kb.BrailleMode = 1;
  kb.SetBrailleMode(2);
  EXPECT_EQ(kb.ChordDots, 5);
  EXPECT_EQ(kb.ChordKeysDown, 4);
  EXPECT_TRUE(kb.CapitalNext && kb.CapitalLock && kb.NumberMode);

  for (int from : {0, 2}) {
    dirty();
    kb.BrailleMode = from;
    kb.SetBrailleMode(0);
    EXPECT_EQ(kb.ChordDots, 0) << from;
    EXPECT_EQ(kb.ChordKeysDown, 0) << from;
    EXPECT_FALSE(kb.CapitalNext || kb.CapitalLock || kb.NumberMode) << from;
  }
}

}  // namespace
}  // namespace pinorama::console
