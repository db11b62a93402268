/*
 * Exercises the console's window through the headless platform fixture. Covered are creation on
 * first use and its size from the 9 x 22 font cell, the resize limits, the title, and repaint of
 * only the damaged cells. Also covered are the ways the program ends (close, Alt+F4, destroy, no
 * window, file error box, normal end), each seen as a ProgramExit with its code. The rest drives
 * the right-button magnifier, tone start and stop, and the braille mode read from the settings.
 * Each test feeds scripted messages, then pumps them through WaitKey or KeyWaiting and inspects
 * the recorded draws, log lines and console fields.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/console_fixture.h"

namespace pinorama::testing {
namespace {

using namespace platform;

// Takes the console and its headless platform from ConsoleTest with no additions.
class WindowTest : public ConsoleTest {};

TEST_F(WindowTest, CreatedOnFirstUseSizedFromTheFont) {
  // Constructing the console alone creates no window; the first screen operation does.
  EXPECT_FALSE(platform.WindowExists());
  console.ClearScreen();
  ASSERT_TRUE(platform.WindowExists());
  // Frames 4, caption 19, a 9 x 22 face.
  EXPECT_EQ(console.WindowWidth, 2 * 4 + 80 * 9);
  EXPECT_EQ(console.WindowHeight, 2 * 4 + 25 * 22 + 19);
  EXPECT_EQ(console.CellWidth, 9);
  EXPECT_EQ(console.CellHeight, 22);
  EXPECT_EQ(platform.Title(), "/usr/games/pinorama");
  EXPECT_TRUE(platform.Maximized());  // the settings' default
  ASSERT_TRUE(platform.SelectedFont().has_value());
  EXPECT_EQ(platform.SelectedFont()->face, "Lucida Console");
}

TEST_F(WindowTest, SizeLimitsKeepTheWindowBetween16x4And80x25Cells) {
  console.ConsoleStart();
  const Point big = platform.ResizeWindow(5000, 5000);
  // The clamp adds 8 frame pixels and, for height, the 19-pixel caption: 80 * 9 + 8 = 728 and 25 *
  // 22 + 27 = 577 at most, and 152 x 115 at least.
  EXPECT_EQ(big, (Point{80 * 9 + 8, 25 * 22 + 19 + 8}));
  const Point small = platform.ResizeWindow(10, 10);
  EXPECT_EQ(small, (Point{16 * 9 + 8, 4 * 22 + 19 + 8}));
}

TEST_F(WindowTest, SizeLimitsNeverExceedTheDisplay) {
  // The display width caps the client width, so the window width is 640 plus the 8 frame pixels.
  platform.Options().metrics.screenWidth = 640;
  console.ConsoleStart();
  EXPECT_EQ(platform.ResizeWindow(5000, 100).x, 640 + 8);
}

TEST_F(WindowTest, TitleIsCutTo79Bytes) {
  HeadlessOptions options;
  // A path of 121 bytes, longer than the title's limit.
  options.modulePath = "/" + std::string(120, 'p');
  HeadlessPlatform longPath(options);
  console::Console other(longPath);
  EXPECT_EQ(other.WindowTitle.size(), 79u);
}

TEST_F(WindowTest, PaintRedrawsOnlyTheCellsUnderTheDamagedArea) {
  console.ClearScreen();
  platform.ClearDraws();
  // The rect runs from x 21 to 45 and y 67 to 88, which covers cell columns 21/9 = 2 to 44/9 = 4
  // and row 67/22 = 3 only, so three characters are redrawn.
  const Rect damaged{9 * 2 + 3, 22 * 3 + 1, 9 * 5, 22 * 4};  // columns 2..4, row 3
  platform.Invalidate(&damaged, false);
  platform.RepaintNow();
  ASSERT_EQ(platform.Draws().size(), 1u);
  EXPECT_EQ(platform.Draws()[0].x, 2 * 9);
  EXPECT_EQ(platform.Draws()[0].y, 3 * 22);
  EXPECT_EQ(platform.Draws()[0].bytes.size(), 3u);
  EXPECT_TRUE(platform.Draws()[0].inPaint);
}

TEST_F(WindowTest, ClosingWhileWaitingEndsAtOnceWithZeroAndDiscardsKeys) {
  console.ConsoleStart();
  // The first WaitKey may still return a typed key; by the fourth call, the close message must
  // have ended the program.
  Feed(TypeText("abc") + KeyScript{{Message{msg::Close, 0, 0}, 0, 10}});
  console.WaitKey();
  try {
    console.WaitKey();
    console.WaitKey();
    console.WaitKey();
    FAIL() << "closing did not end the program";
  } catch (const console::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  // The keys left in the queue are dropped, and the window is gone.
  EXPECT_EQ(console.KeyCount, 0);
  EXPECT_FALSE(platform.WindowExists());
}

TEST_F(WindowTest, AltF4ClosesThroughDefaultProcessing) {
  console.ConsoleStart();
  Feed(PressKey(vk::F4, kModAlt));
  try {
    console.WaitKey();
    FAIL() << "Alt+F4 did not end the program";
  } catch (const console::ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
}

TEST_F(WindowTest, NormalEndTitlesTheWindowAndStopsHandlingKeys) {
  console.ClearScreen();
  // ConsoleAtExit changes the title and turns off Ctrl+Break ending the program.
  console.ConsoleAtExit();
  EXPECT_EQ(platform.Title(), "Programa terminado");
  EXPECT_FALSE(console.CtrlBreakEndsProgram);
  Feed(TypeText("x"));
  Message m;
  while (platform.TakeMessage(m)) platform.Deliver(m);
  EXPECT_EQ(console.KeyCount, 0);
}

TEST_F(WindowTest, DestroyedWindowEndsWith255AtTheNextPump) {
  console.ClearScreen();
  Feed(KeyScript{{Message{msg::Destroy, 0, 0}, 0, 0}});
  try {
    // KeyWaiting pumps messages; the destroy must end the program by the second call at the
    // latest, and it clears the screen planes and cursor.
    console.KeyWaiting();
    console.KeyWaiting();
    FAIL() << "a destroyed window did not end the program";
  } catch (const console::ProgramExit& e) {
    EXPECT_EQ(e.code, 255);
  }
  EXPECT_TRUE(console.Screen.CharPlane.empty());
  EXPECT_EQ(console.Screen.CursorX, 0);
}

TEST_F(WindowTest, NoWindowIsAClearFailure) {
  platform.Options().canCreateWindow = false;
  try {
    console.ClearScreen();
    FAIL() << "no failure without a window";
  } catch (const console::ProgramExit& e) {
    EXPECT_EQ(e.code, console::kExitNoWindow);
  }
}

TEST_F(WindowTest, ErrorBoxNamesTheErrorWithAFullStop) {
  using platform::FileErrorKind;
  struct Case {
    platform::FileError error;
    const char* text;
  };
  // NotAFile shares the access-denied text; kinds without their own text fall back to "I/O error"
  // with the errno number.
  const Case cases[] = {{{FileErrorKind::NotFound, ENOENT}, "File not found."},
                        {{FileErrorKind::AccessDenied, EACCES}, "File access denied."},
                        {{FileErrorKind::NotAFile, EISDIR}, "File access denied."},
                        {{FileErrorKind::DiskFull, ENOSPC}, "Disk full."},
                        {{FileErrorKind::TooManyOpenFiles, EMFILE}, "Too many open files."},
                        {{FileErrorKind::InvalidName, ENAMETOOLONG}, "Invalid filename."},
                        {{FileErrorKind::PathNotFound, ENOTDIR}, "I/O error 20."},
                        {{FileErrorKind::Other, EIO}, "I/O error 5."}};
  for (const Case& c : cases) {
    const std::string box = console::IoErrorBoxText("/usr/games/pinorama", c.error, 0x1234);
    // The module is named by the path's last component, and the address is printed as eight hex
    // digits.
    EXPECT_EQ(box, std::string("Exception EInOutError in module pinorama at 00001234.\n") + c.text);
  }
  try {
    // FailIo ends with code 1 after logging exactly one error box line whose title and text are
    // joined by '|'.
    console.FailIo({FileErrorKind::AccessDenied, EACCES});
  } catch (const console::ProgramExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(platform.LogLines("errorbox ").size(), 1u);
  EXPECT_EQ(platform.LogLines("errorbox ")[0].rfind("Application Error|Exception EInOutError", 0), 0u);
}

TEST_F(WindowTest, MagnifierStretchesTheCapturedImageAroundThePointer) {
  console.ClearScreen();
  console.WindowWidth = 648;  // the example's window
  console.WindowHeight = 480;
  platform.ClearDraws();
  // Pressing at (100,60) on a 648 x 480 window yields a 324 x 240 source, half the window, from
  // (50,30), stretched to fill the window.
  Feed(KeyScript{{Message{msg::RightButtonDown, 0, MakePointParam(100, 60)}, 0, 0},
                 {Message{msg::RightButtonDown, 0, MakePointParam(300, 300)}, 0, 0},
                 {Message{msg::MouseMove, 0, MakePointParam(0, 0)}, 0, 0}});
  console.KeyWaiting();
  ASSERT_EQ(platform.Draws().size(), 3u);  // capture, stretch; the second press changes nothing
  EXPECT_EQ(platform.Draws()[0].kind, DrawCall::Kind::Capture);
  EXPECT_EQ(platform.Draws()[0].rect, (Rect{0, 0, 648, 480}));
  EXPECT_EQ(platform.Draws()[1].rect, (Rect{50, 30, 50 + 324, 30 + 240}));
  EXPECT_EQ(platform.Draws()[1].dest, (Rect{0, 0, 648, 480}));
  EXPECT_EQ(platform.Draws()[2].rect, (Rect{0, 0, 324, 240}));

  platform.ClearDraws();
  // Releasing the button releases the captured image and repaints the text from the character
  // planes.
  Feed(KeyScript{{Message{msg::RightButtonUp, 0, 0}, 0, 0}});
  console.KeyWaiting();
  ASSERT_FALSE(platform.Draws().empty());
  EXPECT_EQ(platform.Draws()[0].kind, DrawCall::Kind::ReleaseImage);
  EXPECT_EQ(platform.Draws().back().kind, DrawCall::Kind::Text);  // repainted from the planes
  EXPECT_FALSE(console.Magnifying);
}

TEST_F(WindowTest, MagnifierFactorZeroShowsTheImageUnenlarged) {
  // AMPLIF=8 yields a factor of 0, and the source rect then equals the whole window.
  platform.Options().settings = "[VIDEO]\nAMPLIF=8\n";
  console.ClearScreen();
  ASSERT_EQ(console.MagnifyFactor, 0);
  platform.ClearDraws();
  Feed(KeyScript{{Message{msg::RightButtonDown, 0, MakePointParam(100, 60)}, 0, 0}});
  console.KeyWaiting();
  ASSERT_EQ(platform.Draws().size(), 2u);
  EXPECT_EQ(platform.Draws()[1].rect, (Rect{0, 0, console.WindowWidth, console.WindowHeight}));
}

TEST_F(WindowTest, TonesAreStoppedBeforeTheirBufferGoes) {
  console.ConsoleStart();
  // Starting a second tone first stops the first, so the first tone's stop time is recorded.
  console.StartTone(500);
  console.StartTone(800);
  ASSERT_EQ(platform.Tones().size(), 2u);
  EXPECT_TRUE(platform.Tones()[0].stopMs.has_value());
  EXPECT_EQ(platform.Tones()[1].hz, 800);
  console.StopTone();
  console.StopTone();  // no tone: no call
  // One stop comes from the second StartTone and one from the first StopTone; frequency 0 starts
  // nothing.
  EXPECT_EQ(platform.LogLines("tone stop").size(), 2u);
  EXPECT_FALSE(console.ToneBufferHeld);
  console.StartTone(0);
  EXPECT_EQ(platform.Tones().size(), 2u);
}

TEST_F(WindowTest, BrailleModeFromTheSettingsSoundsAtCreation) {
  // MODO=3 yields BrailleMode 1, announced at creation by an 800 Hz tone, then a 1600 Hz tone,
  // each stopped.
  platform.Options().settings = "[BRAILLE]\nMODO=3\n";
  console.ConsoleStart();
  EXPECT_EQ(console.Braille.BrailleMode, 1);
  EXPECT_EQ(platform.LogLines("tone "), (std::vector<std::string>{"800", "stop", "1600", "stop"}));
}

}  // namespace
}  // namespace pinorama::testing
