// SdlAudio on SDL's disk driver, which plays in real time into a raw file
// of device-format samples (32-bit float, mono, 22050 Hz as asked).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/audio/mci_command.h"
#include "platform/platform.h"
#include "platform/sdl_audio/sdl_audio.h"
#include "tests/support/sleeping_pump.h"
#include "tests/support/wave_files.h"

namespace pinorama::platform {
namespace {

using namespace audio;  // the command language's error numbers
using Clock = std::chrono::steady_clock;
using testing::MakeWaveImage;
using testing::SleepingPump;
using testing::TempDir;
using testing::TestSample;
using testing::WriteTestWav;

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture_ = dir_.Path() / "device.raw";
    UseDriver("disk");
    ASSERT_TRUE(WriteTestWav(dir_.Path() / "speech.wav", 44100));
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  void UseDriver(const char* driver, const std::filesystem::path& file = {}) {
    SDL_setenv("SDL_AUDIODRIVER", driver, 1);
    SDL_setenv("SDL_DISKAUDIOFILE", (file.empty() ? capture_ : file).c_str(), 1);
  }

  unsigned Send(SdlAudio& audio, const std::string& command) {
    char reply[80];
    std::memset(reply, 'x', sizeof reply);
    const unsigned result = audio.SendCommand(command.c_str(), reply, sizeof reply);
    EXPECT_EQ(reply[0], '\0') << command;
    return result;
  }

  // The speech file as alias a, its times in samples.
  void OpenSpeech(SdlAudio& audio) {
    ASSERT_EQ(Send(audio, "open speech.wav type waveaudio alias a"), 0u);
    ASSERT_EQ(Send(audio, "set a time format samples"), 0u);
  }

  std::vector<float> Captured() const {
    std::ifstream in(capture_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }

  // From the first sound to the last in a capture, in seconds.
  static double SoundSeconds(const std::vector<float>& captured) {
    const auto first = std::find_if(captured.begin(), captured.end(), [](float v) { return v != 0.0f; });
    const auto last = std::find_if(captured.rbegin(), captured.rend(), [](float v) { return v != 0.0f; });
    if (first == captured.end()) return 0;
    return static_cast<double>(std::distance(first, last.base())) / 22050.0;
  }

  TempDir dir_;
  std::filesystem::path capture_;
  SleepingPump pump_;
};

// The pump sleeps until woken: a phrase heard without a wake would end
// TimedOut.
TEST_F(SdlAudioTest, PlaysTheSpanInRealTimeAndWakesTheWaiter) {
  double seconds = 0;
  {
    SdlAudio audio(pump_, pump_, {dir_.Path()});
    ASSERT_EQ(Send(audio, "open speech.wav type waveaudio alias meusom"), 0u);
    ASSERT_EQ(Send(audio, "set meusom time format samples"), 0u);
    const auto playStart = Clock::now();
    ASSERT_EQ(Send(audio, "play meusom from 11025 to 22050 wait"), 0u);
    EXPECT_EQ(audio.LastWaitEnd(), SpeechWaitEnd::Heard);
    EXPECT_FALSE(audio.SpeechPlaying());
    seconds = std::chrono::duration<double>(Clock::now() - playStart).count();
    EXPECT_EQ(Send(audio, "close meusom"), 0u);
  }
  // Half a second of sound, one device period for the last one to be
  // heard, and slack for a loaded machine.
  // It returns only once the span has been heard.
  EXPECT_GE(seconds, 0.49);
  RecordProperty("play_wait_ms", static_cast<int>(seconds * 1000));

  const std::vector<float> captured = Captured();
  size_t first = 0;
  while (first < captured.size() && captured[first] == 0.0f) ++first;
  ASSERT_GE(captured.size(), first + 11025);
  for (size_t i = 0; i < 11025; ++i) {
    ASSERT_FLOAT_EQ(captured[first + i], static_cast<float>(TestSample(11025 + static_cast<int64_t>(i))) / 32768.0f) << i;
  }
  for (size_t i = first + 11025; i < captured.size(); ++i) ASSERT_EQ(captured[i], 0.0f) << i;
}

TEST_F(SdlAudioTest, RefusedCommandsReturnAtOnceWithoutWaiting) {
  SdlAudio audio(pump_, pump_, {dir_.Path() / "elsewhere", dir_.Path()});
  ASSERT_EQ(Send(audio, "open speech.wav type waveaudio alias a"), 0u);

  struct Case {
    const char* command;
    unsigned expected;
  };
  const Case cases[] = {
      {"play a from 0 to 2001 wait", kMciErrorOutOfRange},  // milliseconds until set
      {"set b time format samples", kMciErrorInvalidDeviceName},
      {"set a time format samples", 0},
      {"play a from 44000 to 44101 wait", kMciErrorOutOfRange},
      {"play a from 100 to 100 wait", kMciErrorOutOfRange},
      {"play a from 200 to 100 wait", kMciErrorOutOfRange},
      {"play b from 0 to 100 wait", kMciErrorInvalidDeviceName},
      {"open speech.wav type waveaudio alias A", kMciErrorDuplicateAlias},
      {"open missing.wav type waveaudio alias m", kMciErrorFileNotFound},
      {"play m from 0 to 100 wait", kMciErrorInvalidDeviceName},
      {"close m", kMciErrorInvalidDeviceName},
      {"stop a", kMciErrorUnrecognizedCommand},
      {"", kMciErrorUnrecognizedCommand},
      {"close A", 0},
      {"play a from 0 to 100 wait", kMciErrorInvalidDeviceName},
  };
  // A refused "play ... wait" starts no span, so it has nothing to wait
  // for: no wait began, and the device heard nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(Send(audio, c.command), c.expected) << c.command;
    EXPECT_FALSE(audio.SpeechPlaying()) << c.command;
  }
  EXPECT_EQ(pump_.Waits(), 0);
  EXPECT_EQ(SoundSeconds(Captured()), 0.0);

  char untouched = 'x';
  EXPECT_EQ(audio.SendCommand("close nothing", &untouched, 0), kMciErrorInvalidDeviceName);
  EXPECT_EQ(untouched, 'x');
  EXPECT_EQ(audio.SendCommand(nullptr, nullptr, 0), kMciErrorUnrecognizedCommand);
}

TEST_F(SdlAudioTest, WithoutAnyDeviceEverythingIsSilentAndImmediate) {
  UseDriver("no-such-driver");
  SdlAudio audio(pump_, pump_, {dir_.Path()});
  OpenSpeech(audio);
  // The play is refused for want of a device before any wait begins.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(Send(audio, "play a from 0 to 22050 wait"), kMciErrorNoOutputDevice);
    EXPECT_FALSE(audio.SpeechPlaying());
  }
  EXPECT_EQ(pump_.Waits(), 0);
  const std::vector<uint8_t> tone = MakeWaveImage({96, 160});
  EXPECT_FALSE(audio.PlayWaveImage(tone.data(), kSndAsync | kSndMemory | kSndLoop));
  EXPECT_TRUE(audio.PlayWaveImage(nullptr, kSndAsync));
}

TEST_F(SdlAudioTest, ToneLoopsUntilStoppedAndItsBufferIsNotNeededAfterwards) {
  std::vector<uint8_t> period;
  for (int i = 0; i < 11; ++i) period.push_back(96);
  for (int i = 0; i < 11; ++i) period.push_back(160);
  std::vector<uint8_t> samples;
  for (int i = 0; i < 20; ++i) samples.insert(samples.end(), period.begin(), period.end());

  {
    SdlAudio audio(pump_, pump_, {dir_.Path()});
    auto tone = std::make_unique<std::vector<uint8_t>>(MakeWaveImage(samples));
    ASSERT_TRUE(audio.PlayWaveImage(tone->data(), kSndAsync | kSndMemory | kSndLoop));
    // 20 periods last 40 ms: once the device has written 300 ms of sound,
    // however long a busy machine took for it, the loop went round.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (SoundSeconds(Captured()) < 0.3 && Clock::now() < deadline) SDL_Delay(20);
    ASSERT_TRUE(audio.PlayWaveImage(nullptr, kSndAsync));
    tone.reset();  // freed the moment the sound has stopped
    SDL_Delay(100);
  }
  const std::vector<float> captured = Captured();
  size_t first = 0;
  while (first < captured.size() && captured[first] == 0.0f) ++first;
  size_t last = captured.size();
  while (last > first && captured[last - 1] == 0.0f) --last;
  const double heard = static_cast<double>(last - first) / 22050.0;
  EXPECT_GE(heard, 0.3);
  // A 501 Hz square wave at a quarter of full scale, resampled: count the
  // rising crossings through zero.
  int rising = 0;
  for (size_t i = first + 1; i < last; ++i) {
    if (captured[i - 1] < 0 && captured[i] >= 0) ++rising;
    ASSERT_LT(std::abs(captured[i]), 0.35f) << i;
  }
  EXPECT_NEAR(rising, heard * 11025.0 / 22.0, 3);
}

TEST_F(SdlAudioTest, ToneWithoutAsyncReturnsWhenItHasBeenPlayed) {
  SdlAudio audio(pump_, pump_, {dir_.Path()});
  const std::vector<uint8_t> tone = MakeWaveImage(std::vector<uint8_t>(2205, 160));
  const auto start = Clock::now();
  ASSERT_TRUE(audio.PlayWaveImage(tone.data(), kSndMemory));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_GE(seconds, 0.15);
  EXPECT_FALSE(audio.PlayWaveImage(tone.data(), kSndMemory | kSndLoop));
}

TEST_F(SdlAudioTest, BrokenToneHeaderIsRefusedAndStopsTheOldTone) {
  {
    SdlAudio audio(pump_, pump_, {dir_.Path()});
    const std::vector<uint8_t> good = MakeWaveImage(std::vector<uint8_t>(100, 160));
    std::vector<uint8_t> broken = good;
    broken[40] = 0xFF;  // data larger than the image
    ASSERT_TRUE(audio.PlayWaveImage(good.data(), kSndAsync | kSndMemory | kSndLoop));
    SDL_Delay(100);
    EXPECT_FALSE(audio.PlayWaveImage(broken.data(), kSndAsync | kSndMemory | kSndLoop));
    const std::vector<uint8_t> notWave = {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '!', 0};
    EXPECT_FALSE(audio.PlayWaveImage(notWave.data(), kSndAsync | kSndMemory));
    SDL_Delay(200);
  }
  const std::vector<float> captured = Captured();
  size_t silentTail = 0;
  while (silentTail < captured.size() && captured[captured.size() - 1 - silentTail] == 0.0f) {
    ++silentTail;
  }
  EXPECT_LT(silentTail, captured.size());
  EXPECT_GT(silentTail, 22050u / 10);
}

}  // namespace
}  // namespace pinorama::platform

namespace pinorama::platform {
namespace {

TEST_F(SdlAudioTest, AnIdleDeviceIsLetGoAndOpenedAgainByTheNextSound) {
  UseDriver("dummy");
  SdlAudio audio(pump_, pump_, {dir_.Path()});
  EXPECT_FALSE(audio.DeviceOpen());
  const std::vector<uint8_t> tone = MakeWaveImage(std::vector<uint8_t>(2205, 160));
  ASSERT_TRUE(audio.PlayWaveImage(tone.data(), kSndAsync | kSndMemory | kSndLoop));
  audio.ReleaseIdleDevice();  // a looping tone is not idle
  EXPECT_TRUE(audio.DeviceOpen());
  ASSERT_TRUE(audio.PlayWaveImage(nullptr, kSndAsync));
  audio.ReleaseIdleDevice();
  EXPECT_FALSE(audio.DeviceOpen());

  EXPECT_EQ(Send(audio, "open speech.wav type waveaudio alias a"), 0u);
  EXPECT_EQ(Send(audio, "set a time format samples"), 0u);
  EXPECT_EQ(Send(audio, "play a from 0 to 2205"), 0u);
  EXPECT_TRUE(audio.SpeechPlaying());
  EXPECT_TRUE(audio.DeviceOpen());
}

}  // namespace
}  // namespace pinorama::platform

namespace pinorama::platform {
namespace {

// Whatever else ends the pump's wait (a request to end, a key when keys
// cut speech) silences the phrase and is what the command reports.
TEST_F(SdlAudioTest, AWaitEndedByThePumpSilencesThePhrase) {
  for (const SpeechWaitEnd reason : {SpeechWaitEnd::EndRequested, SpeechWaitEnd::KeyPressed}) {
    SCOPED_TRACE(static_cast<int>(reason));
    std::filesystem::remove(capture_);
    {
      SdlAudio audio(pump_, pump_, {dir_.Path()});
      OpenSpeech(audio);
      std::thread later([this, reason] {
        // Once the phrase has been heard for a while, however busy the
        // machine.
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (SoundSeconds(Captured()) < 0.1 && Clock::now() < deadline) SDL_Delay(10);
        pump_.EndWaitFor(reason);
      });
      EXPECT_EQ(Send(audio, "play a from 0 to 44100 wait"), 0u);  // two seconds
      later.join();
      EXPECT_EQ(audio.LastWaitEnd(), reason);
      EXPECT_FALSE(audio.SpeechPlaying());
      SDL_Delay(200);  // what the device still writes: silence
    }
    // Cut short: far less than the two seconds, and silent to the end.
    const std::vector<float> captured = Captured();
    EXPECT_LT(SoundSeconds(captured), 1.5);
    EXPECT_GT(SoundSeconds(captured), 0.0);
  }
}

TEST_F(SdlAudioTest, ASlowedPhraseIsWaitedForToItsEnd) {
  SdlAudio audio(pump_, pump_, {dir_.Path()});
  audio.ApplySettings(SoundSettings{false, 50, 100, 100});
  OpenSpeech(audio);
  const auto start = Clock::now();
  // 1.2 s of span played in 2.4 s, past the span's length and the margin.
  EXPECT_EQ(Send(audio, "play a from 0 to 26460 wait"), 0u);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(audio.LastWaitEnd(), SpeechWaitEnd::Heard);
  EXPECT_GE(seconds, 2.3);
}

// A device whose every write fails (a full disk) is lost by SDL while the
// phrase plays: the audio notices it by itself and wakes the pump.
TEST_F(SdlAudioTest, ALostDeviceEndsTheWaitAndTheNextPhraseOpensAnother) {
  UseDriver("disk", "/dev/full");
  SdlAudio audio(pump_, pump_, {dir_.Path()});
  // Four seconds, slowed: SDL goes on running a lost device's callback, so
  // the phrase's end would wake the pump too, but only then.
  audio.ApplySettings(SoundSettings{false, 50, 100, 100});
  OpenSpeech(audio);
  const auto start = Clock::now();
  EXPECT_EQ(Send(audio, "play a from 0 to 44100 wait"), 0u);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 3.0);
  EXPECT_EQ(audio.LastWaitEnd(), SpeechWaitEnd::DeviceLost);
  EXPECT_FALSE(audio.SpeechPlaying());
  EXPECT_FALSE(audio.DeviceOpen());

  // A looping tone on a lost device is heard by nobody: the idle release
  // lets that device go too.
  const std::vector<uint8_t> tone = MakeWaveImage(std::vector<uint8_t>(2205, 160));
  ASSERT_TRUE(audio.PlayWaveImage(tone.data(), kSndAsync | kSndMemory | kSndLoop));
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (audio.DeviceOpen() && Clock::now() < deadline) {
    audio.ReleaseIdleDevice();
    SDL_Delay(10);
  }
  EXPECT_FALSE(audio.DeviceOpen());

  // The game goes on: the next phrase opens a device again and plays to
  // its end.
  UseDriver("disk");
  EXPECT_EQ(Send(audio, "play a from 0 to 2205 wait"), 0u);
  EXPECT_EQ(audio.LastWaitEnd(), SpeechWaitEnd::Heard);
  EXPECT_TRUE(audio.DeviceOpen());
  EXPECT_GT(SoundSeconds(Captured()), 0.05);
}

}  // namespace
}  // namespace pinorama::platform
