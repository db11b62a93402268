// Makes the game's speech file from its wording with espeak-ng.
//
//   pinorama_speechgen OUTPUT
//
// Prints each phrase's length against its span and the rate it was spoken at,
// then the time the synthesis took. Fails, naming the phrase, if a phrase
// cannot be made to fit its span.
#include <chrono>
#include <exception>
#include <iomanip>
#include <iostream>

#include "platform/audio/speech_rate.h"
#include "speech/phrases.h"
#include "tools/speech_generator/layout.h"
#include "tools/speech_generator/speech_file.h"
#include "tools/speech_generator/synthesis.h"
#include "tools/speech_generator/wave_file.h"
#include "tools/speech_generator/wording.h"

int main(int argc, char** argv) {
  namespace gen = pinorama::speechgen;
  if (argc != 2) {
    std::cerr << "usage: " << (argc > 0 ? argv[0] : "pinorama_speechgen") << " OUTPUT\n";
    return 2;
  }
  try {
    const auto started = std::chrono::steady_clock::now();
    const auto clips = gen::PlanClips(pinorama::speech::kAllPhrases, gen::GameWordings());
    const auto file = gen::BuildSpeechFile(clips, gen::SynthesiseInChild);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    gen::WriteWave(argv[1], file.samples, pinorama::platform::audio::kSpeechFileSampleRate);
    gen::PrintReport(std::cout, file.report);
    std::cout << "synthesised " << file.report.size() << " clips ("
              << file.samples.size() << " samples) in " << std::fixed << std::setprecision(2)
              << took.count() << " s\n";
  } catch (const std::exception& error) {
    std::cerr << "pinorama_speechgen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
