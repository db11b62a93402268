// Synthesis must give the same bytes on every run, whatever came before.
#include "tools/speech_generator/synthesis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/audio/speech_rate.h"
#include "speech/phrases.h"
#include "tools/speech_generator/clip.h"
#include "tools/speech_generator/fit.h"
#include "tools/speech_generator/layout.h"
#include "tools/speech_generator/speech_file.h"
#include "tools/speech_generator/wave_file.h"
#include "tools/speech_generator/wording.h"

namespace pinorama::speechgen {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class TemporaryDirectory {
 public:
  TemporaryDirectory()
      : path_(std::filesystem::temp_directory_path() /
              ("pinorama_speechgen_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(SynthesiseInChild, GivesTheSameSamplesWhateverWasSynthesisedBefore) {
  const auto first = SynthesiseInChild("quarenta", kNormalRate);
  SynthesiseInChild("Quer jogar novamente? Tecle s para sim.", 260);
  SynthesiseInChild("[[i]]", kMaxRate);
  const auto again = SynthesiseInChild("quarenta", kNormalRate);
  ASSERT_GT(first.size(), static_cast<std::size_t>(SamplesFor(300)));
  EXPECT_EQ(first, again);
}

TEST(SynthesiseInChild, SpeaksFasterAtAHigherRate) {
  const auto normal = TrimSilence(SynthesiseInChild("cinquenta", kNormalRate));
  const auto fast = TrimSilence(SynthesiseInChild("cinquenta", kMaxRate));
  EXPECT_LT(fast.size(), normal.size() * 3 / 4);
}

// The connecting word is the vowel sound, not the name of the letter "e",
// which is a longer, two-part sound.
TEST(SynthesiseInChild, ReadsTextInDoubleBracketsAsPhonemes) {
  const auto vowel = TrimSilence(SynthesiseInChild("[[i]]", kNormalRate));
  const auto letter = TrimSilence(SynthesiseInChild("e", kNormalRate));
  ASSERT_FALSE(vowel.empty());
  EXPECT_NE(vowel, letter);
}

// Two whole runs give the same samples, and the same bytes as the file the
// build made in a process of its own.
TEST(SpeechFile, TwoRunsGiveIdenticalFiles) {
  const auto clips = PlanClips(speech::kAllPhrases, GameWordings());
  const auto first = BuildSpeechFile(clips, SynthesiseInChild);
  const auto second = BuildSpeechFile(clips, SynthesiseInChild);
  ASSERT_EQ(first.samples.size(), second.samples.size());
  EXPECT_TRUE(first.samples == second.samples);

  const TemporaryDirectory directory;
  const auto path = directory.path() / "ajj.dat";
  WriteWave(path, second.samples, platform::audio::kSpeechFileSampleRate);
  const std::string built = ReadBytes(PINORAMA_SPEECH_FILE);
  ASSERT_FALSE(built.empty());
  EXPECT_TRUE(ReadBytes(path) == built) << "the build's ajj.dat differs from a fresh run";
}

}  // namespace
}  // namespace pinorama::speechgen
