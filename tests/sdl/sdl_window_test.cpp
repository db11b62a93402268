// The SDL platform's window on a real X display: an existing one ($DISPLAY)
// or an Xvfb started for these tests.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_inspect.h"
#include "platform/sdl/sdl_platform.h"

namespace pinorama::platform {
namespace {

// Every channel is 0 or 255, so read-back pixels can be compared with == after drawing. kBlack is
// also what untouched parts of a new window are expected to read.
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGreen{0, 255, 0};

// An Xvfb of our own, told to write its display number to a pipe when it is
// ready to take connections.  Without -noreset it would start over each time
// a test's platform disconnects, and refuse the next test meanwhile.
class OwnXvfb {
 public:
  // Returns nullopt at once if pipe or fork fails. Otherwise it reads the display number that Xvfb
  // writes to the pipe, one byte at a time. Reading stops at a newline, at end of pipe, or after
  // 10 s with no data. On success DISPLAY becomes ':' plus that number.
  static std::optional<OwnXvfb> Start() {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    // This branch runs in the child: it closes the read end and passes the write end's descriptor
    // number to Xvfb as its -displayfd argument.
    if (pid == 0) {
      // Gone with the tests, however they end.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      // _exit is used rather than exit if exec fails, so the forked copy of the test process runs
      // no atexit handlers or gtest teardown.
      _exit(127);
    }
    // The parent closes its copy of the write end, so a Xvfb that dies or fails to exec gives end
    // of file at once instead of a 10 s poll timeout.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // The owner is built before the number is checked. If no number arrived, this object's
    // destructor still kills and reaps the child on the nullopt return.
    OwnXvfb server(pid);
    if (number.empty()) return std::nullopt;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return server;
  }
  // Setting the source pid to -1 leaves exactly one object that signals and waits for the child.
  // Assignment is deleted, so an owner cannot be overwritten while its child is still running.
  OwnXvfb(OwnXvfb&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
  OwnXvfb& operator=(OwnXvfb&&) = delete;
  // Sends SIGTERM and then waits, so the server is reaped rather than left as a zombie.
  ~OwnXvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  explicit OwnXvfb(pid_t pid) : pid_(pid) {}
  pid_t pid_;
};

// Records what it is sent; answers the size-limit request with the
// limits of an 80 x 25 screen of 9 x 22 cells and paints nothing.
class Recorder final : public WindowProcedure {
 public:
  explicit Recorder(Platform& platform) : platform_(platform) {}
  virtual ~Recorder() = default;
  // Every message is recorded before it is handled, so tests can check the order of what
  // OpenWindow sends. For GetMinMaxInfo, lParam is a pointer to a MinMaxInfo that is filled in
  // place: at least 16 x 4 cells and at most 720 x 550 pixels. When refuseCreation is set, Create
  // is answered with -1.
  intptr_t HandleMessage(const Message& message) override {
    messages.push_back(message);
    if (message.message == msg::GetMinMaxInfo) {
      auto* info = reinterpret_cast<MinMaxInfo*>(message.lParam);
      info->minTrackSize = Point{16 * 9, 4 * 22};
      info->maxTrackSize = Point{80 * 9, 25 * 22};
      info->maxSize = info->maxTrackSize;
    } else if (message.message == msg::Create && refuseCreation) {
      return -1;
    } else if (message.message == msg::Paint) {
      platform_.BeginRepaint();
      platform_.EndRepaint();
    }
    return 0;
  }
  // Gives only the message numbers, in order, so sequences can be compared without wParam or
  // lParam.
  std::vector<uint32_t> Numbers() const {
    std::vector<uint32_t> out;
    for (const Message& m : messages) out.push_back(m.message);
    return out;
  }
  std::vector<Message> messages;
  bool refuseCreation = false;

 private:
  Platform& platform_;
};

class SdlWindowTest : public testing::Test {
 protected:
  // A private Xvfb is started only when DISPLAY is unset or empty, and Start sets DISPLAY itself
  // on success. xvfb_ nests two optionals so that a failed start is still stored as tried. SetUp
  // then finds DISPLAY still empty and skips.
  static void SetUpTestSuite() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') xvfb_.emplace(OwnXvfb::Start());
  }
  static void TearDownTestSuite() { xvfb_.reset(); }

  // Each test gets a fresh platform. recorder_ holds a reference to it, so it is emplaced only
  // once platform_ exists.
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display and no Xvfb";
    std::string error;
    platform_ = CreateSdlPlatform(error);
    ASSERT_NE(platform_, nullptr) << error;
    recorder_.emplace(*platform_);
    platform_->SetWindowProcedure(&*recorder_);
  }

  // recorder_ is declared after platform_, so it is destroyed first. Detaching it here stops the
  // platform from holding a dangling procedure while it is torn down.
  void TearDown() override {
    if (platform_) platform_->SetWindowProcedure(nullptr);
  }

  // Selects a 9 x 22 font and then opens an 80 x 25 cell window. stderr is captured and thrown
  // away because a missing face is reported there.
  void CreateConsoleWindow() {
    const FontRequest font{"Lucida Console", 9, 22, 700};
    testing::internal::CaptureStderr();
    ASSERT_TRUE(platform_->SelectConsoleFont(&font));
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(platform_->OpenWindow("Pinorama", 80 * 9, 25 * 22)) << platform_->LastError();
  }

  // Returns the window image's pixels inside area. Two reads of equal-sized areas can be compared
  // directly with ==.
  std::vector<Rgb> Pixels(const Rect& area) { return ReadWindowImage(*platform_, area); }

  Platform& P() { return *platform_; }

  static std::optional<std::optional<OwnXvfb>> xvfb_;
  std::unique_ptr<Platform> platform_;
  std::optional<Recorder> recorder_;
};

std::optional<std::optional<OwnXvfb>> SdlWindowTest::xvfb_;

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Any old value is saved before the change; a null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  // Restores the saved value, or unsets the variable if it had none, so a test that clears DISPLAY
  // does not change it for later tests.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name passed in must outlive the object; the string literals
  // used here do.
  const char* name_;
  std::optional<std::string> old_;
};

// With every window-system variable cleared, creation either fails with a one-line message or
// succeeds only on a video driver that really draws.
TEST(SdlPlatformTest, WithoutAWindowSystemThereIsNoPlatform) {
  const ScopedEnv display("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  std::string error;
  const std::unique_ptr<Platform> platform = CreateSdlPlatform(error);
  if (platform != nullptr) {
    // A machine that draws on its console directly.
    const std::string name = SDL_GetCurrentVideoDriver();
    EXPECT_NE(name, "offscreen");
    EXPECT_NE(name, "dummy");
    return;
  }
  // rfind from position 0 returns 0 only when error begins with the prefix.
  EXPECT_EQ(error.rfind("no display: ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // SDL_WasInit(0) reports every initialised subsystem, so 0 means a failed creation leaves SDL
  // wholly shut down.
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST(SdlPlatformTest, OffScreenWhenAskedFor) {
  const ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  std::string error;
  EXPECT_NE(CreateSdlPlatform(error), nullptr) << error;
}

// A wait that fails would fail again at once: the program ends as for a lost
// display instead of going round at full speed.
void StopEvents() {
  while (SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The threadsafe style runs the death test in a freshly started copy of the test binary rather
// than a plain fork of this process. The child shuts the event subsystem down, looping because SDL
// counts each init, and then waits. It must exit with code 3 and print "lost the display".
TEST_F(SdlWindowTest, AFailedWaitForAMessageEndsAsALostDisplay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StopEvents();
        P().WaitForMessage();
      },
      testing::ExitedWithCode(3), "lost the display");
}

// Even a 60 s sleep must end the process at once when the wait fails, instead of sleeping it out.
TEST_F(SdlWindowTest, AFailedWaitInASleepEndsAsALostDisplay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StopEvents();
        P().SleepMs(60000);
      },
      testing::ExitedWithCode(3), "lost the display");
}

// 2000 x 20 is outside both limits, so the window must come out at the maximum width and minimum
// height: 720 x 88. The title's high bytes are expected back converted to UTF-8.
TEST_F(SdlWindowTest, CreationAsksTheProcedureForLimitsAndAppliesThem) {
  ASSERT_TRUE(P().OpenWindow("Pinorama \xE9 \x80", 2000, 20)) << P().LastError();
  // GetMinMaxInfo comes before Create, so the limits exist when the window is made.
  EXPECT_EQ(recorder_->Numbers(), (std::vector<uint32_t>{msg::GetMinMaxInfo, msg::Create}));
  SDL_Window* window = SdlWindowOf(P());
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowMinimumSize(window, &w, &h);
  EXPECT_EQ(w, 16 * 9);
  EXPECT_EQ(h, 4 * 22);
  SDL_GetWindowMaximumSize(window, &w, &h);
  EXPECT_EQ(w, 80 * 9);
  EXPECT_EQ(h, 25 * 22);
  // The size asked for is held to the limits.
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, 80 * 9);
  EXPECT_EQ(h, 4 * 22);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Pinorama \xC3\xA9 \xE2\x82\xAC");
  // A second OpenWindow fails while a window is already open.
  EXPECT_FALSE(P().OpenWindow("again", 100, 100));

  P().ShowConsoleWindow(false);
  const Rect outer = P().WindowFrame();
  EXPECT_GE(outer.Width(), 80 * 9);
  const SystemMetrics metrics = P().DisplayMetrics();
  EXPECT_EQ(metrics.frameX, 0);
  EXPECT_EQ(metrics.caption, 0);
  EXPECT_GT(metrics.screenWidth, 0);
}

// A refused Create sets LastError and leaves no window. Clearing the flag then shows that the
// platform can still open one.
TEST_F(SdlWindowTest, AWindowTheProcedureRefusesIsNotMade) {
  recorder_->refuseCreation = true;
  EXPECT_FALSE(P().OpenWindow("Pinorama", 80 * 9, 25 * 22));
  EXPECT_EQ(P().LastError(), "the window refused to be created");
  EXPECT_EQ(SdlWindowOf(P()), nullptr);
  recorder_->refuseCreation = false;
  EXPECT_TRUE(P().OpenWindow("Pinorama", 80 * 9, 25 * 22)) << P().LastError();
}

// nullptr selects the stock font: 16 pixels high, with equal average and maximum widths.
TEST_F(SdlWindowTest, FontsAreMonospacedAndSizedToTheCell) {
  ASSERT_TRUE(P().SelectConsoleFont(nullptr));
  const FontMetrics stock = P().CurrentFontMetrics();
  EXPECT_EQ(stock.height, 16);
  EXPECT_GT(stock.aveCharWidth, 4);
  EXPECT_EQ(stock.aveCharWidth, stock.maxCharWidth);
  EXPECT_GT(stock.ascent, 0);
  EXPECT_LT(stock.ascent, stock.height);

  // The settings' font: a face this machine lacks gives its monospaced
  // face, said once on stderr.
  const FontRequest lucida{"Lucida Console", 9, 22, 700};
  // Two requests for the missing face, a stock selection between them and a different size must
  // together print exactly one line. This is checked by the prefix and by the only newline being
  // the last character. The request's width and height become the cell size, e.g. 12 x 18 for
  // wider.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(P().SelectConsoleFont(&lucida));
  EXPECT_TRUE(P().SelectConsoleFont(nullptr));
  EXPECT_TRUE(P().SelectConsoleFont(&lucida));
  const FontRequest wider{"Lucida Console", 12, 18, 400};
  EXPECT_TRUE(P().SelectConsoleFont(&wider));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("pinorama: font \"Lucida Console\" not found; using \"", 0), 0u) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  EXPECT_EQ(P().CurrentFontMetrics().height, 18);
  EXPECT_EQ(P().CurrentFontMetrics().aveCharWidth, 12);

  EXPECT_TRUE(P().SelectConsoleFont(&lucida));
  const FontMetrics console = P().CurrentFontMetrics();
  EXPECT_EQ(console.height, 22);
  EXPECT_EQ(console.aveCharWidth, 9);
  EXPECT_EQ(console.maxCharWidth, 9);
  EXPECT_EQ(console.externalLeading, 0);
  EXPECT_EQ(console.overhang, 0);

  // Absurd sizes from a settings file are held to something drawable.
  const FontRequest huge{"DejaVu Sans Mono", 100000, -100000, 400};
  EXPECT_TRUE(P().SelectConsoleFont(&huge));
  EXPECT_LE(P().CurrentFontMetrics().height, 200);
  EXPECT_LE(P().CurrentFontMetrics().aveCharWidth, 200);
}

// Every pixel of a glyph cell is the background, the text colour or a mix
// of the two, and both colours occur.
void ExpectOnlyMixes(const std::vector<Rgb>& pixels, Rgb text, Rgb background) {
  int textPixels = 0, backgroundPixels = 0;
  for (const Rgb& p : pixels) {
    if (p == text) ++textPixels;
    if (p == background) ++backgroundPixels;
    // low and high are promoted to int before 3 is subtracted or added, so black channels give -3
    // rather than wrapping. For white on red, every red channel must therefore be at least 252.
    for (const auto& [channel, low, high] :
         {std::tuple{p.r, text.r, background.r}, std::tuple{p.g, text.g, background.g},
          std::tuple{p.b, text.b, background.b}}) {
      // Software blending may round a few steps off.
      ASSERT_GE(int{channel}, std::min(low, high) - 3);
      ASSERT_LE(int{channel}, std::max(low, high) + 3);
    }
  }
  // The minimum counts stop a cell that is all one colour from passing, since a drawn glyph has
  // some pure text pixels and more background.
  EXPECT_GT(textPixels, 5);
  EXPECT_GT(backgroundPixels, 20);
}

// With 9 x 22 cells, the first run fills x 9..36 on the second row (y 22..44) and the second run
// fills x 36..45. The space's cell must be pure blue, and everything around the runs must stay
// black.
TEST_F(SdlWindowTest, TextRunsAreDrawnInTheirColoursOnOpaqueBackground) {
  CreateConsoleWindow();
  P().ShowConsoleWindow(false);
  P().BeginDraw();
  const uint8_t first[] = {'A', 0xC9, ' '};  // "AÉ "
  P().DrawTextRun(9, 22, first, 3, kYellow, kBlue);
  const uint8_t second[] = {'#'};
  P().DrawTextRun(36, 22, second, 1, kWhite, kRed);
  P().EndDraw();

  ExpectOnlyMixes(Pixels(Rect{9, 22, 18, 44}), kYellow, kBlue);
  ExpectOnlyMixes(Pixels(Rect{18, 22, 27, 44}), kYellow, kBlue);
  for (const Rgb& p : Pixels(Rect{27, 22, 36, 44})) ASSERT_EQ(p, kBlue);
  ExpectOnlyMixes(Pixels(Rect{36, 22, 45, 44}), kWhite, kRed);
  // Nothing outside the runs.
  for (const Rgb& p : Pixels(Rect{0, 0, 9, 44})) ASSERT_EQ(p, kBlack);
  for (const Rgb& p : Pixels(Rect{45, 0, 80, 66})) ASSERT_EQ(p, kBlack);
  for (const Rgb& p : Pixels(Rect{9, 44, 45, 66})) ASSERT_EQ(p, kBlack);
  // The glyphs differ.
  EXPECT_NE(Pixels(Rect{9, 22, 18, 44}), Pixels(Rect{18, 22, 27, 44}));
}

TEST_F(SdlWindowTest, PixelCopiesFillsAndTheMagnifiedImage) {
  CreateConsoleWindow();
  P().BeginDraw();
  const uint8_t text[] = {'P', 'i', 'n', 'o'};
  P().DrawTextRun(0, 22, text, 4, kYellow, kBlue);
  P().FillArea(Rect{100, 100, 108, 104}, kGreen);
  P().FillArea(Rect{108, 100, 116, 104}, kRed);

  // The scroll of the text screen: one row up, overlapping.
  const std::vector<Rgb> row = Pixels(Rect{0, 22, 36, 44});
  // This moves rows 1 and 2 of the four-cell-wide text up one row; source and destination overlap.
  // Row 2 was black, so afterwards row 0 holds the old row 1 and row 1 is black.
  P().CopyPixels(Rect{0, 22, 36, 66}, 0, 0);
  EXPECT_EQ(Pixels(Rect{0, 0, 36, 22}), row);
  for (const Rgb& p : Pixels(Rect{0, 22, 36, 44})) ASSERT_EQ(p, kBlack);

  // Magnified twice, nearest pixel: source (100, 100) at (200, 200).
  P().CaptureWindowImage(80 * 9, 25 * 22);
  // The fill after the capture means the stretched result can only come from the captured image.
  // Its 16 x 4 source pixels become 32 x 8: green to x 200..216 and red to 216..232.
  P().FillArea(Rect{100, 100, 116, 104}, kBlack);
  P().DrawStretchedImage(Rect{100, 100, 116, 104}, Rect{200, 200, 232, 208});
  for (const Rgb& p : Pixels(Rect{200, 200, 216, 208})) ASSERT_EQ(p, kGreen);
  for (const Rgb& p : Pixels(Rect{216, 200, 232, 208})) ASSERT_EQ(p, kRed);
  // The image is the one captured, not the window as it is now.
  for (const Rgb& p : Pixels(Rect{100, 100, 116, 104})) ASSERT_EQ(p, kBlack);
  // Once the image is released, stretching draws nothing, and the target keeps the black it was
  // just filled with.
  P().ReleaseWindowImage();
  P().FillArea(Rect{200, 200, 232, 208}, kBlack);
  P().DrawStretchedImage(Rect{100, 100, 116, 104}, Rect{200, 200, 232, 208});
  for (const Rgb& p : Pixels(Rect{200, 200, 232, 208})) ASSERT_EQ(p, kBlack);
  P().EndDraw();
}

// The caret is 9 wide and 2 high. It has no shown rectangle until ShowCaretBar, and MoveCaret to
// (x, y) shows it at x..x+9, y..y+2.
TEST_F(SdlWindowTest, TheCaretIsShownOverTheImageNotDrawnIntoIt) {
  CreateConsoleWindow();
  P().ShowConsoleWindow(false);
  P().CreateCaretBar(9, 2);
  P().MoveCaret(18, 17);
  EXPECT_EQ(ShownCaret(P()), Rect{});
  P().ShowCaretBar();
  EXPECT_EQ(ShownCaret(P()), (Rect{18, 17, 27, 19}));
  P().MoveCaret(27, 39);
  EXPECT_EQ(ShownCaret(P()), (Rect{27, 39, 36, 41}));
  // A blue band is filled under the caret's bottom row. The image read back must be the same
  // before and after presenting, so the caret is never part of it.
  P().FillArea(Rect{18, 40, 45, 44}, kBlue);
  const std::vector<Rgb> drawn = Pixels(Rect{0, 0, 90, 44});
  P().SleepMs(0);  // presents
  EXPECT_EQ(Pixels(Rect{0, 0, 90, 44}), drawn);
  // On the screen the caret's pixels are inverted, and only those.
  SDL_Surface* screen = SDL_GetWindowSurface(SdlWindowOf(P()));
  ASSERT_NE(screen, nullptr);
  // Copies the pixel's BytesPerPixel bytes into a zeroed Uint32 and decodes them with the
  // surface's own format.
  const auto shown = [&](int x, int y) {
    Uint32 pixel = 0;
    std::memcpy(&pixel,
                static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch +
                    x * screen->format->BytesPerPixel,
                screen->format->BytesPerPixel);
    Rgb rgb;
    SDL_GetRGB(pixel, screen->format, &rgb.r, &rgb.g, &rgb.b);
    return rgb;
  };
  EXPECT_EQ(shown(27, 39), kWhite);   // black under the caret's top row
  EXPECT_EQ(shown(35, 40), kYellow);  // blue under its bottom row
  EXPECT_EQ(shown(36, 40), kBlue);
  EXPECT_EQ(shown(26, 39), kBlack);
  EXPECT_EQ(shown(30, 41), kBlue);
  // Moved, it leaves the image as it was behind; what is drawn meanwhile
  // shows too.
  P().MoveCaret(54, 39);
  // The old position must show the image again and the new one inverted. A fill made meanwhile
  // reaches the screen on the next present.
  P().FillArea(Rect{60, 60, 70, 70}, kRed);
  P().SleepMs(0);
  EXPECT_EQ(shown(27, 39), kBlack);
  EXPECT_EQ(shown(35, 40), kBlue);
  EXPECT_EQ(shown(54, 39), kWhite);
  EXPECT_EQ(shown(65, 65), kRed);
  // With the caret destroyed, ShowCaretBar has nothing to show.
  P().DestroyCaretBar();
  EXPECT_EQ(ShownCaret(P()), Rect{});
  P().ShowCaretBar();
  EXPECT_EQ(ShownCaret(P()), Rect{});
}

// A text screen is drawn on the CPU: no OpenGL library nor graphics driver
// (tens of megabytes) is ever mapped into the process.
TEST_F(SdlWindowTest, DrawsWithoutMappingAnyGraphicsLibrary) {
  CreateConsoleWindow();
  P().ShowConsoleWindow(false);
  const uint8_t text[] = {'P', 'i', 'n', 'o'};
  P().DrawTextRun(0, 0, text, 4, kYellow, kBlue);
  // SleepMs(0) presents, so the whole drawing path has run before the maps are read.
  P().SleepMs(0);
  ASSERT_FALSE(Pixels(Rect{0, 0, 36, 22}).empty());
  // Each line naming one of these libraries adds the file name that ends the line. The set lists
  // each library once, however many segments it maps.
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> mapped;
  std::string line;
  while (std::getline(maps, line)) {
    for (const char* library : {"libGL", "libEGL", "libLLVM", "libgallium", "_dri.so"}) {
      if (line.find(library) != std::string::npos) mapped.insert(line.substr(line.rfind('/') + 1));
    }
  }
  EXPECT_TRUE(mapped.empty()) << testing::PrintToString(mapped);
}

// Builds a whole SDL_Event for SDL's queue; windowID and repeat stay 0.
SDL_Event KeyEvent(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  return event;
}

TEST_F(SdlWindowTest, EventsAreQueuedAsMessagesAndOnlyDispatchedOnRequest) {
  CreateConsoleWindow();
  const Uint32 id = SDL_GetWindowID(SdlWindowOf(P()));
  recorder_->messages.clear();
  Message m;
  // Drains whatever opening the window queued, so only the events pushed below are counted.
  while (P().TakeMessage(m)) {
  }

  // The pushed events are: Shift+E down, its text, E up, three motions, a right press outside the
  // window, a focus gain and a close.
  SDL_Event down = KeyEvent(SDLK_e, SDL_SCANCODE_E, KMOD_LSHIFT, true);
  SDL_PushEvent(&down);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = id;
  SDL_strlcpy(text.text.text, "\xC3\x89", sizeof text.text.text);  // É
  SDL_PushEvent(&text);
  SDL_Event up = KeyEvent(SDLK_e, SDL_SCANCODE_E, KMOD_NONE, false);
  SDL_PushEvent(&up);
  // The three motions are expected to arrive as one MouseMove carrying the last position, (30,
  // 31).
  for (const int x : {10, 20, 30}) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = x;
    motion.motion.y = x + 1;
    SDL_PushEvent(&motion);
  }
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = id;
  press.button.button = SDL_BUTTON_RIGHT;
  press.button.x = 5000;  // outside the window: held to its edge
  press.button.y = 7;
  SDL_PushEvent(&press);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = id;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&focus);
  SDL_Event close = focus;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&close);

  // Sleeping takes the events in but hands nothing to the procedure.
  const uint64_t start = P().MonotonicMs();
  P().SleepMs(30);
  EXPECT_GE(P().MonotonicMs() - start, 30u);
  EXPECT_TRUE(recorder_->messages.empty());
  EXPECT_TRUE(P().WindowHasFocus());

  std::vector<Message> got;
  std::vector<bool> shift;
  // IsKeyHeld(16) is read after each take, so it reflects the state as of that message. 16 is the
  // code the translation test gives for Shift. It reads held through the key-down and the
  // character, and released from the key-up on.
  while (P().TakeMessage(m)) {
    got.push_back(m);
    shift.push_back(P().IsKeyHeld(16));
  }
  const std::vector<Message> expected{
      {msg::KeyDown, 'E', 1},
      {msg::Char, 0xC9, 1},
      {msg::KeyUp, 'E', 1 | (intptr_t{3} << 30)},
      {msg::MouseMove, 0, MakePointParam(30, 31)},
      {msg::RightButtonDown, 0, MakePointParam(80 * 9 - 1, 7)},
      {msg::SetFocus, 0, 0},
      {msg::Close, 0, 0},
  };
  // wParam is compared on its low byte only, and lParam only for the two mouse messages. The right
  // press at x 5000 is held to 80 * 9 - 1 = 719.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].message, expected[i].message) << i;
    EXPECT_EQ(got[i].wParam & 0xFF, expected[i].wParam & 0xFF) << i;
    if (got[i].message != msg::RightButtonDown && got[i].message != msg::MouseMove) continue;
    EXPECT_EQ(got[i].lParam, expected[i].lParam) << i;
  }
  EXPECT_EQ(shift, (std::vector<bool>{true, true, false, false, false, false, false}));
}

// A helper thread pushes F1 after 80 ms, and WaitForMessage must block until then. The 60 ms lower
// bound leaves room for timer granularity.
TEST_F(SdlWindowTest, WaitMessageSleepsUntilInputArrives) {
  CreateConsoleWindow();
  Message m;
  while (P().TakeMessage(m)) {
  }
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    SDL_Event key = KeyEvent(SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, true);
    SDL_PushEvent(&key);
  });
  const uint64_t start = P().MonotonicMs();
  P().WaitForMessage();
  typist.join();
  EXPECT_GE(P().MonotonicMs() - start, 60u);
  ASSERT_TRUE(P().TakeMessage(m));
  EXPECT_EQ(m.message, msg::KeyDown);
  EXPECT_EQ(m.wParam, 112u);

  // A pending repaint or quit is something to wait for too.
  P().Invalidate(nullptr, false);
  P().WaitForMessage();
  ASSERT_TRUE(P().TakeMessage(m));
  EXPECT_EQ(m.message, msg::Paint);
  P().Deliver(m);
  P().PostQuit(3);
  P().WaitForMessage();
  ASSERT_TRUE(P().TakeMessage(m));
  EXPECT_EQ(m, (Message{msg::Quit, 3, 0}));
}

// Closing sends exactly one Destroy. A second CloseConsoleWindow with no window sends nothing
// more, and a new window can still be opened afterwards.
TEST_F(SdlWindowTest, DestroyingSendsDestroyAndLetsANewWindowBeMade) {
  CreateConsoleWindow();
  recorder_->messages.clear();
  P().CloseConsoleWindow();
  EXPECT_EQ(recorder_->Numbers(), std::vector<uint32_t>{msg::Destroy});
  EXPECT_EQ(SdlWindowOf(P()), nullptr);
  EXPECT_FALSE(P().WindowHasFocus());
  EXPECT_EQ(P().WindowFrame(), Rect{});
  // Drawing without a window is harmless.
  P().BeginDraw();
  const uint8_t text[] = {'x'};
  P().DrawTextRun(0, 0, text, 1, kWhite, kBlack);
  P().CopyPixels(Rect{0, 0, 9, 22}, 9, 0);
  P().CaptureWindowImage(10, 10);
  P().EndDraw();
  P().SetWindowTitle("gone");
  P().CloseConsoleWindow();
  EXPECT_EQ(recorder_->Numbers(), std::vector<uint32_t>{msg::Destroy});
  EXPECT_TRUE(P().OpenWindow("Pinorama", 80 * 9, 25 * 22));
  EXPECT_NE(SdlWindowOf(P()), nullptr);
}

}  // namespace
}  // namespace pinorama::platform
