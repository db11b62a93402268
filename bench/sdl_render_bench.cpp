// Drawing cost of the SDL platform: a full repaint of the 80 x 25 text
// screen and one output run, on an off-screen window unless $SDL_VIDEODRIVER
// says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_inspect.h"
#include "platform/sdl/sdl_platform.h"

namespace pinorama::platform {
namespace {

// The text screen in cells. Pixel sizes come from multiplying these by the font's cell metrics.
constexpr int kColumns = 80;
constexpr int kRows = 25;

// A window procedure that answers every message with 0. It is installed before the window opens,
// so the platform has somewhere to send messages.
class SizeLimits final : public WindowProcedure {
 public:
  virtual ~SizeLimits() = default;
  intptr_t HandleMessage(const Message&) override { return 0; }
};

// Allocated on the heap by OpenWindow, so the procedure's address, which is handed to the
// platform, stays fixed.
struct Window {
  std::unique_ptr<Platform> platform;
  SizeLimits procedure;
  // Metrics of the selected font, which give the pixel size of one text cell.
  FontMetrics cell{};
};

// nullptr (and the benchmark skipped) when no window can be made here.
std::unique_ptr<Window> OpenWindow(benchmark::State& state) {
  auto window = std::make_unique<Window>();
  std::string error;
  window->platform = CreateSdlPlatform(error);
  if (!window->platform) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  Platform& p = *window->platform;
  p.SetWindowProcedure(&window->procedure);
  const FontRequest font{"DejaVu Sans Mono", 9, 22, 700};
  // The font is selected before the window opens, because the window's size is taken from its
  // metrics.
  if (!p.SelectConsoleFont(&font)) {
    state.SkipWithError(p.LastError().c_str());
    return nullptr;
  }
  window->cell = p.CurrentFontMetrics();
  // The window is sized to exactly the text screen. For example, a cell 9 by 22 pixels gives 720
  // by 550.
  if (!p.OpenWindow("bench", kColumns * window->cell.aveCharWidth,
                    kRows * window->cell.height)) {
    state.SkipWithError(p.LastError().c_str());
    return nullptr;
  }
  p.ShowConsoleWindow(false);
  return window;
}

// Repeats the sample text until it reaches the wanted length, wrapping around at its end. Its
// single-byte non-ASCII capitals make the run draw characters beyond ASCII as well.
std::vector<uint8_t> ScreenText(int length) {
  static const std::string kText =
      "VOC\xCA EST\xC1 NA FASE 3, JOGADA 7. ESCOLHA A DIRE\xC7\xC3O COM AS SETAS. "
      "PONTUA\xC7\xC3O: 245 PONTOS. ";
  std::vector<uint8_t> bytes;
  for (int i = 0; i < length; ++i) {
    bytes.push_back(static_cast<uint8_t>(kText[static_cast<size_t>(i) % kText.size()]));
  }
  return bytes;
}

// Keeps the drawing from being optimised away.
void Flush(Platform& p) { benchmark::DoNotOptimize(ReadWindowImage(p, Rect{0, 0, 1, 1})); }

void BM_FullRepaint(benchmark::State& state) {
  const auto window = OpenWindow(state);
  if (!window) return;
  Platform& p = *window->platform;
  const std::vector<uint8_t> row = ScreenText(kColumns);
  // 0 times the drawing alone, forced by reading one pixel back. 1 also times EndDraw, which
  // presents the frame.
  const bool present = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    // Alternate colours so that no frame repeats the one before.
    const Rgb text = (++frame % 2) != 0 ? Rgb{255, 255, 255} : Rgb{255, 255, 0};
    p.BeginDraw();
    for (int r = 0; r < kRows; ++r) {
      p.DrawTextRun(0, r * window->cell.height, row.data(), kColumns, text, Rgb{0, 0, 255});
    }
    if (present) {
      p.EndDraw();
    } else {
      Flush(p);
    }
  }
  // Each iteration repaints 80 × 25 = 2000 cells, reported as cells per second.
  state.counters["cells/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kColumns * kRows,
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullRepaint)->ArgName("present")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextRun128(benchmark::State& state) {
  const auto window = OpenWindow(state);
  if (!window) return;
  Platform& p = *window->platform;
  const std::vector<uint8_t> run = ScreenText(128);
  const bool present = state.range(0) != 0;
  int frame = 0;
  for (auto _ : state) {
    // The same colour alternation as the full repaint, so that no two successive runs are
    // identical.
    const Rgb text = (++frame % 2) != 0 ? Rgb{255, 255, 255} : Rgb{255, 255, 0};
    p.BeginDraw();
    p.DrawTextRun(0, 0, run.data(), static_cast<int>(run.size()), text, Rgb{0, 0, 0});
    if (present) {
      p.EndDraw();
    } else {
      Flush(p);
    }
  }
}
BENCHMARK(BM_TextRun128)->ArgName("present")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The scroll of the text screen by pixel copy.
void BM_ScrollByCopy(benchmark::State& state) {
  const auto window = OpenWindow(state);
  if (!window) return;
  Platform& p = *window->platform;
  const int w = kColumns * window->cell.aveCharWidth;
  const int h = window->cell.height;
  for (auto _ : state) {
    p.BeginDraw();
    p.CopyPixels(Rect{0, h, w, kRows * h}, 0, 0);
    p.FillArea(Rect{0, (kRows - 1) * h, w, kRows * h}, Rgb{0, 0, 0});
    Flush(p);
  }
}
BENCHMARK(BM_ScrollByCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pinorama::platform

int main(int argc, char** argv) {
  // An off-screen window unless the caller chose a video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  // Exits with 1 when an argument is left that the benchmark library did not recognise.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
