// The error box of a failure that ends the program: heard first, then the
// system's box, or where there is none, the box drawn in the window.
#include "console/error_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "console/error_sound.h"
#include "tests/support/console_fixture.h"

namespace pinorama::console {
namespace {

using platform::DrawCall;
using platform::KeyScript;
using platform::PressKey;
namespace vk = platform::vk;

// Caption and text shared by the tests. The text holds a newline, so the layout must give its
// second line a row of its own.
const std::string kCaption = "Application Error";
const std::string kText = "Exception EInOutError in module pinorama at 00000123.\nDisk full.";

class ErrorBoxTest : public testing::ConsoleTest {
 protected:
  // Forces the box that is drawn in the window. It writes a line so the window exists, then clears
  // the draw log so only the box's drawing is counted.
  ErrorBoxTest() {
    platform.Options().systemErrorBox = false;
    Write("JOGO PINORAMA\n");  // the window is there
    platform.ClearDraws();
  }

  // Collects the bytes of text draws only, in the order they were drawn.
  std::vector<std::string> DrawnTexts() const {
    std::vector<std::string> texts;
    for (const DrawCall& call : platform.Draws()) {
      if (call.kind == DrawCall::Kind::Text) texts.push_back(call.bytes);
    }
    return texts;
  }
  // Rows are padded out to the box width, so checks match a prefix rather than a whole string.
  static bool HasRowStarting(const std::vector<std::string>& texts, const std::string& start) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.starts_with(start); });
  }
};

TEST_F(ErrorBoxTest, IsDrawnOverTheScreenAndWaitsForOk) {
  // Enter is scripted at time 5000, so a clock at or past 5000 shows that the box waited for it.
  Feed(PressKey(vk::Return, 0, 5000));

  console.ShowErrorBox(kCaption, kText, ENOSPC);

  const std::vector<std::string> texts = DrawnTexts();
  // The caption row starts with one blank and the text rows with two. The newline in kText starts
  // a new row.
  EXPECT_TRUE(HasRowStarting(texts, " Application Error "));
  EXPECT_TRUE(HasRowStarting(texts, "  Exception EInOutError in module pinorama at 00000123."));
  EXPECT_TRUE(HasRowStarting(texts, "  Disk full. "));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "[   OK   ]"), texts.end());
  // It waited for the key, and stderr had the text as ever.
  EXPECT_GE(platform.Now(), 5000u);
  // The caption and the text are logged once, joined by '|'.
  EXPECT_EQ(platform.LogLines("errorbox "), std::vector<std::string>{kCaption + "|" + kText});

  // Centred on the 80 x 25 screen, in the window's cells.
  const ErrorBoxLayout layout = LayOutErrorBox(kCaption, kText);
  // Centring rounds down: a width of 61 gives left = (80-61)/2 = 9.
  EXPECT_EQ(layout.left, (80 - layout.width) / 2);
  EXPECT_EQ(layout.top, (25 - static_cast<int>(layout.rows.size())) / 2);
  const auto caption = std::find_if(platform.Draws().begin(), platform.Draws().end(),
                                    [](const DrawCall& c) { return c.bytes.starts_with(" Appl"); });
  ASSERT_NE(caption, platform.Draws().end());
  // The caption draw lands at the box's cell position times the cell size, on a dark blue
  // background.
  EXPECT_EQ(caption->x, layout.left * console.CellWidth);
  EXPECT_EQ(caption->y, layout.top * console.CellHeight);
  EXPECT_EQ(caption->background, (platform::Rgb{0, 0, 128}));
}

// Each closing key or message ends the wait, so RunDrawnErrorBox returns before the script runs
// out.
TEST_F(ErrorBoxTest, EnterSpaceEscapeAndClosingTheWindowPressOk) {
  struct Case {
    const char* name;
    KeyScript keys;
  };
  const std::vector<Case> cases{
      {"Enter", PressKey(vk::Return)},
      {"Space", PressKey(vk::Space)},
      {"Escape", PressKey(vk::Escape)},
      {"Alt+F4", PressKey(vk::F4, platform::kModAlt)},
      {"close box", {{platform::Message{platform::msg::Close, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed(c.keys);
    EXPECT_NO_THROW(RunDrawnErrorBox(console, kCaption, kText));
  }
}

// A key that does not close the box leaves it waiting until the script is used up, which the
// headless platform reports by throwing ScriptExhausted. Ctrl+M, Alt+Enter and a bare character 13
// do not count as Enter here.
TEST_F(ErrorBoxTest, OtherKeysLeaveItWaiting) {
  struct Case {
    const char* name;
    KeyScript keys;
  };
  const std::vector<Case> cases{
      {"a letter", PressKey('A')},
      {"Tab", PressKey(vk::Tab)},
      {"F1", PressKey(vk::F1)},
      {"an arrow", PressKey(vk::Left)},
      {"Ctrl+M types a carriage return", PressKey('M', platform::kModCtrl)},
      {"Alt+Enter", PressKey(vk::Return, platform::kModAlt)},
      {"a lone character 13", platform::CharMessage(13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Feed(c.keys);
    // Nothing more will come: the box is still waiting.
    EXPECT_THROW(RunDrawnErrorBox(console, kCaption, kText), platform::ScriptExhausted);
  }
  // The keys went to the box alone, not to the game's key queue.
  EXPECT_EQ(console.KeyCount, 0);
}

TEST_F(ErrorBoxTest, ARepaintDrawsTheScreenAndTheBoxOverIt) {
  Feed(PressKey(vk::Return, 0, 5000));
  // Marks the whole window for repaint before the box runs, so a paint happens while the box is
  // waiting.
  platform.Invalidate(nullptr, true);

  RunDrawnErrorBox(console, kCaption, kText);

  const auto& draws = platform.Draws();
  const auto screen = std::find_if(draws.begin(), draws.end(), [](const DrawCall& c) {
    return c.inPaint && c.bytes.starts_with("JOGO PINORAMA");
  });
  ASSERT_NE(screen, draws.end());
  // Searching from the screen draw onward checks that the button comes after the screen within the
  // repaint.
  const auto button = std::find_if(screen, draws.end(),
                                   [](const DrawCall& c) { return c.bytes == "[   OK   ]"; });
  EXPECT_NE(button, draws.end()) << "the box is not drawn again after the repaint";
}

TEST_F(ErrorBoxTest, ALongTextIsWrappedInsideTheScreen) {
  std::string text = "Exception EInOutError in module pinorama at 00000123.\n";
  // Thirty words make the second line far wider than the 80-column screen, which forces it to
  // wrap.
  for (int i = 0; i < 30; ++i) text += "word" + std::to_string(i) + " ";
  const ErrorBoxLayout layout = LayOutErrorBox(kCaption, text);
  EXPECT_GE(layout.left, 0);
  EXPECT_LE(layout.left + layout.width, 80);
  EXPECT_GE(layout.top, 0);
  EXPECT_LE(layout.top + static_cast<int>(layout.rows.size()), 25);
  std::string joined;
  // Every row has exactly the box width. Finding the first words together and the last word in the
  // joined rows shows the wrap keeps the words in order and drops nothing at the end.
  for (const std::string& row : layout.rows) {
    EXPECT_EQ(static_cast<int>(row.size()), layout.width);
    joined += row;
  }
  EXPECT_NE(joined.find("word0 word1"), std::string::npos);
  EXPECT_NE(joined.find("word29"), std::string::npos);
}

TEST_F(ErrorBoxTest, TheFailureIsHeardBeforeTheBox) {
  std::vector<std::string> order;
  // Records the errno passed and how many sounds had played at that moment. The expected "after 1
  // sound" shows the sound came first.
  console.AnnounceFailure = [&](int errnoValue) {
    order.push_back("announce " + std::to_string(errnoValue) + " after " +
                    std::to_string(platform.Tones().size()) + " sound");
  };
  // With the system's box available, nothing is drawn in the window.
  platform.Options().systemErrorBox = true;

  console.ShowErrorBox(kCaption, kText, ENOSPC);

  EXPECT_EQ(order, std::vector<std::string>{"announce " + std::to_string(ENOSPC) + " after 1 sound"});
  ASSERT_EQ(platform.Tones().size(), 1u);
  const platform::ToneRecord& sound = platform.Tones()[0];
  EXPECT_EQ(sound.wave, ErrorSoundWave());
  EXPECT_EQ(sound.flags, platform::kSndMemory);  // played to its end, once
  // The system showed its box: nothing is drawn.
  EXPECT_TRUE(DrawnTexts().empty());
  EXPECT_EQ(platform.LogLines("errorbox ").size(), 1u);
}

// Two buzzing notes, the second lower: nothing like the square tones.
TEST(ErrorSoundTest, IsALowFallingPairOfNonSquareNotes) {
  // The first 44 bytes, a WAV header, are skipped. The rest are 8-bit samples, with 128 as
  // silence.
  const std::vector<uint8_t> wave = ErrorSoundWave();
  ASSERT_GT(wave.size(), 44u);
  const std::vector<uint8_t> data(wave.begin() + 44, wave.end());
  // Notes are the stretches away from rest, parted by a rest of 40 ms.
  struct Note {
    size_t first = 0, last = 0;
    int crossings = 0;
    std::vector<uint8_t> levels;
  };
  std::vector<Note> notes;
  size_t lastSound = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] == 128) continue;
    // A sounding sample more than 100 samples after the previous one starts a new note. So the 40
    // ms rest must span more than 100 samples at kErrorSoundRate for two notes to be found.
    if (notes.empty() || i - lastSound > 100) notes.push_back(Note{i, i, 0, {}});
    Note& note = notes.back();
    // A crossing is a change of side around 128, and two crossings make one cycle.
    if (i > 0 && (data[i - 1] < 128) != (data[i] < 128)) ++note.crossings;
    note.last = lastSound = i;
    note.levels.push_back(data[i]);
  }
  ASSERT_EQ(notes.size(), 2u);
  std::vector<int> hz;
  for (Note& note : notes) {
    const double seconds = static_cast<double>(note.last - note.first + 1) / kErrorSoundRate;
    // The frequency is half the crossings over the note's length, with the integer division
    // halving first. For example, 300 crossings in 0.5 s give 150 / 0.5 = 300 Hz.
    hz.push_back(static_cast<int>(note.crossings / 2 / seconds));
    std::sort(note.levels.begin(), note.levels.end());
    note.levels.erase(std::unique(note.levels.begin(), note.levels.end()), note.levels.end());
    // More than ten distinct levels rule out a square wave, which has only two.
    EXPECT_GT(note.levels.size(), 10u) << "a square wave has two levels";
  }
  EXPECT_NEAR(hz[0], kErrorNoteHz[0], 15);
  EXPECT_NEAR(hz[1], kErrorNoteHz[1], 15);
  EXPECT_GT(hz[0], hz[1]);
  EXPECT_LT(hz[0], 500);  // below the game's beep
}

}  // namespace
}  // namespace pinorama::console
