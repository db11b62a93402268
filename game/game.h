// The bowling game: the main sequence with its menus, ten phases of ten
// throws with the pins generator, and the save dialogue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "speech/segment_player.h"

namespace pinorama::game {

enum class Direction { Left, Middle, Right, OverTop };

class Game {
 public:
  explicit Game(console::Console& console);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // From the credits to the player's exit, which returns normally (exit
  // code 0).  Every other end throws console::ProgramExit.
  void Run();

  // ---- Main sequence ----------------------------------------------------
  void ShowTitle();
  // One typed line; its first character goes to menuChoice.
  void ReadMenuChoice();
  void ShowHelp();
  void ShowInvalidOption();
  void AskPlayAgain();
  void ShortBeep();
  void ExitTones();

  // ---- A game -----------------------------------------------------------
  void PlayGame();
  void AnnouncePhase(int phase);
  void ThrowPrompt(int number);
  void ReadThrowKeys();
  void ThrowLeft() { Throw(Direction::Left); }
  void ThrowMiddle() { Throw(Direction::Middle); }
  void ThrowRight() { Throw(Direction::Right); }
  void ThrowOverTop() { Throw(Direction::OverTop); }
  void ArrowFeedback(Direction direction);
  void AnnouncePins(int count);
  void SpeakScore();
  void AnnounceDigit(int digit);

  // ---- Generator --------------------------------------------------------
  uint32_t RandomBelow(uint32_t n);
  double RandomFraction();

  // ---- Save dialogue ----------------------------------------------------
  void SaveResults();
  void AskName();
  void ConfirmSaved();
  void GetDateParts(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek);
  void GetTimeParts(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths);
  // Says why the program is ending, before its error box waits: while the
  // results file is written, that the results were not saved and why.
  void AnnounceFailure(int errnoValue);

  // ---- State ------------------------------------------------------------
  int32_t score = 0;
  int32_t savedScore = 0;
  int32_t throwNumber = 0;
  int32_t pins = 0;
  uint8_t throwKey = 0;
  uint32_t randSeed = 0;  // never seeded: every run draws the same pins
  uint8_t menuChoice = 0;

  speech::SegmentPlayer Speech;

  // How often the save looks for result.txt, creating it when missing,
  // before giving up.
  static constexpr int kResultsFileAttempts = 3;

 private:
  void Throw(Direction direction);
  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  char ReadChar();
  std::string ReadName();
  // Makes sure result.txt exists; leaves the time and date taken last.
  void PrepareResultsFile(uint16_t& hour, uint16_t& minute, uint16_t& year, uint16_t& month,
                          uint16_t& day);

  console::Console& console_;
  bool writingResults_ = false;
};

// The sentence that says why the results were not saved.
const speech::Phrase& NotSavedPhrase(int errnoValue);

}  // namespace pinorama::game
