/*
 * Runs the bowling game on the console: credits, then a loop of title menu, one game of ten phases
 * with ten throws each, the spoken score, the save dialogue and the play-again question. Each
 * throw reads an extended key, discards a number of draws that depends on the direction from a
 * linear congruential generator, then draws 0 to 10 pins, which are added to score and spoken
 * through Speech. Write follows every output with console_.CheckIo, the stream check the text
 * binding relies on to carry a pending program end. While results are saved, writingResults_ makes
 * file failures speak why the results were not saved.
 */
#include "game/game.h"

#include <array>
#include <cerrno>
#include <limits>
#include <string>

#include "game/results_file.h"
#include "speech/phrases.h"
#include "speech/spoken_score.h"

namespace pinorama::game {

namespace {

using namespace speech;

// Indexed by phase minus 1. .at() throws std::out_of_range for a phase outside 1..10, and
// kThrowTexts does the same for a throw number.
constexpr std::array<std::string_view, 10> kPhaseTexts{
    "PRIMEIRA FASE", "SEGUNDA FASE", "TERCEIRA FASE", "QUARTA FASE", "QUINTA FASE",
    "SEXTA FASE",    "S\xC9TIMA FASE", "OITAVA FASE", "NONA FASE", "D\xC9" "CIMA FASE"};

constexpr std::array<std::string_view, 10> kThrowTexts{
    "PRIMEIRO LANCE", "SEGUNDO LANCE", "TERCEIRO LANCE", "QUARTO LANCE",
    "QUINTO LANCE",   "SEXTO LANCE",   "S\xC9TIMO LANCE", "OITAVO LANCE",
    "NONO LANCE",     "D\xC9" "CIMO LANCE"};

// Index n for n pins; the case changes from 8 on, as the screens always had it.
constexpr std::array<std::string_view, 11> kPinsTexts{
    "",         "1 PONTO",  "2 PONTOS", "3 PONTOS", "4 PONTOS", "5 PONTOS",
    "6 PONTOS", "7 PONTOS", "8 pontos", "9 pontos", "10 pontos"};

// tones is the number of ShortBeep calls in ArrowFeedback. discardedDraws is the number of
// RandomFraction calls made before the pin draw.
struct DirectionInfo {
  std::string_view text;
  std::string_view arrowText;
  int tones;
  int discardedDraws;
  Phrase phrase;
};

// Each direction advances the generator a different number of times before
// the draw: the player's only influence on the pins.
constexpr std::array<DirectionInfo, 4> kDirections{{
    {"JOGA PELA ESQUERDA", "SETA \xC0 ESQUERDA", 1, 2, phrase_throw_left},
    {"JOGA PELO MEIO", "SETA ABAIXO", 2, 3, phrase_throw_middle},
    {"JOGA PELA DIREITA", "SETA \xC0 DIREITA", 3, 4, phrase_throw_right},
    {"JOGA POR CIMA", "SETA ACIMA", 4, 5, phrase_throw_right},
}};

// The enum value is the index: Left 0, Middle 1, Right 2, OverTop 3.
const DirectionInfo& InfoOf(Direction direction) {
  return kDirections[static_cast<size_t>(direction)];
}

// These are compared with the second byte of an extended key. kEnter matches a typed empty line,
// whose first character is the CR of its CR LF end.
constexpr uint8_t kKeyF1 = ';';
constexpr uint8_t kKeyF12 = 'F';
constexpr uint8_t kKeyUp = 'H';
constexpr uint8_t kKeyLeft = 'K';
constexpr uint8_t kKeyRight = 'M';
constexpr uint8_t kKeyDown = 'P';
constexpr uint8_t kEnter = 13;

}  // namespace

// The console calls back into this Game on failure. The destructor clears the callback so it never
// reaches a destroyed Game.
Game::Game(console::Console& console)
    : Speech(console.Platform(), &console), console_(console) {
  console_.AnnounceFailure = [this](int errnoValue) { AnnounceFailure(errnoValue); };
}

Game::~Game() { console_.AnnounceFailure = nullptr; }

// Groups errno values into four spoken reasons, and any value not listed gives the general phrase.
// EDQUOT is only listed where the platform defines it.
const Phrase& NotSavedPhrase(int errnoValue) {
  switch (errnoValue) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return phrase_not_saved_protected;
    case ENOSPC:
#ifdef EDQUOT  // not on Windows
    case EDQUOT:
#endif
    case EFBIG:
      return phrase_not_saved_disk_full;
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENXIO:
    case ELOOP:
      return phrase_not_saved_not_a_file;
    default:
      return phrase_not_saved_error;
  }
}

void Game::AnnounceFailure(int errnoValue) {
  // Outside the save, every failure gets the same phrase.
  Speech.Play(writingResults_ ? NotSavedPhrase(errnoValue) : phrase_failure);
}

void Game::Write(std::string_view text) {
  console_.Output() << text;
  console_.CheckIo(console_.Output());
}

// One write operation for the text and its line end, as one hand-over.
void Game::WriteLine(std::string_view text) {
  std::string line(text);
  line += '\n';
  Write(line);
}

// ---- Main sequence --------------------------------------------------------

void Game::Run() {
  console_.ClearScreen();
  WriteLine("JOGO PINORAMA");
  WriteLine("");
  WriteLine("PRODUZIDO POR TALVENO");
  WriteLine("");
  WriteLine("DATA: 29/01/09");
  WriteLine("");

  // F1 shows help and an unknown choice shows an error, both back to the title. Lowercase f
  // leaves, and Enter plays a game. After a game only s or S plays again, and leaving the loop
  // ends with the exit tones.
  for (;;) {
    ShowTitle();
    ReadMenuChoice();
    if (menuChoice == kKeyF1) {
      ShowHelp();
      continue;
    }
    if (menuChoice == 'f') break;
    if (menuChoice != kEnter) {
      ShowInvalidOption();
      continue;
    }

    PlayGame();
    SpeakScore();
    console_.WaitMs(500);
    SpeakScore();
    console_.ClearScreen();
    SaveResults();
    AskPlayAgain();
    menuChoice = console_.WaitKey();
    if (menuChoice != 's' && menuChoice != 'S') break;
  }
  ExitTones();
}

void Game::ShowTitle() {
  console_.ClearScreen();
  WriteLine("PINORAMA");
  WriteLine("TECLE ENTER PARA INICIAR,");
  WriteLine("SETA PARA CIMA: AJUDA");
  Speech.Play(phrase_title_1);
  Speech.Play(phrase_title_2);
  Speech.Play(phrase_title_3);
  AnnounceDigit(1);
}

void Game::ReadMenuChoice() {
  menuChoice = static_cast<uint8_t>(ReadChar());
  // The rest of the line, up to and with its line end, is dropped.
  console_.Input().ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  console_.CheckIo(console_.Input());
}

void Game::ShowHelp() {
  console_.ClearScreen();
  Write("AJUDA");
  Speech.Play(phrase_help);
}

void Game::ShowInvalidOption() {
  console_.ClearScreen();
  Write("OP\xC7\xC3O INV\xC1LIDA");
  Speech.Play(phrase_invalid_option);
}

void Game::AskPlayAgain() {
  console_.ClearScreen();
  WriteLine("QUER JOGAR NOVAMENTE?");
  Speech.Play(phrase_play_again);
}

void Game::ShortBeep() {
  console_.StartTone(500);
  console_.WaitMs(100);
  console_.StopTone();
}

void Game::ExitTones() {
  ShortBeep();
  console_.WaitMs(250);
  ShortBeep();
  console_.WaitMs(250);
  ShortBeep();
}

// ---- A game ---------------------------------------------------------------

void Game::PlayGame() {
  console_.ClearScreen();
  Write("COME\xC7" "ANDO O JOGO");
  score = 0;
  for (int phase = 1; phase <= 10; ++phase) {
    AnnouncePhase(phase);
    throwNumber = 1;
    while (throwNumber <= 10) ThrowPrompt(throwNumber);
  }
}

void Game::AnnouncePhase(int phase) {
  const auto index = static_cast<size_t>(phase - 1);
  console_.ClearScreen();
  if (phase > 1) {
    for (int i = 0; i < 2; ++i) {
      SpeakScore();
      ShortBeep();
      console_.WaitMs(500);
    }
  }
  // After the score the text follows on whatever the score left on screen.
  Write(kPhaseTexts.at(index));
  Speech.Play(kPhasePhrases.at(index));
}

void Game::ThrowPrompt(int number) {
  const auto index = static_cast<size_t>(number - 1);
  console_.ClearScreen();
  Write(kThrowTexts.at(index));
  // The phrase picked here is paired with the PlaySegment call that opens ReadThrowKeys.
  Speech.Select(kThrowPhrases.at(index));
  ReadThrowKeys();
}

void Game::ReadThrowKeys() {
  Speech.PlaySegment();
  // Extended keys arrive as 0 then their code: the second byte decides.
  throwKey = console_.WaitKey();
  throwKey = console_.WaitKey();
  switch (throwKey) {
    case kKeyF1: ShowHelp(); break;
    case kKeyLeft: ThrowLeft(); break;
    case kKeyRight: ThrowRight(); break;
    case kKeyDown: ThrowMiddle(); break;
    case kKeyF12: SpeakScore(); break;
    case kKeyUp: ThrowOverTop(); break;
    default: break;
  }
}

// Each throw runs in this order: direction text, arrow text with its beeps and the throw count,
// discarded draws, the pin draw, the direction phrase, and then the pins. A middle throw steps the
// generator four times, three discards and one draw. With 0 pins, only the digit is spoken and
// score is unchanged.
void Game::Throw(Direction direction) {
  const DirectionInfo& info = InfoOf(direction);
  console_.ClearScreen();
  Write(info.text);
  ArrowFeedback(direction);
  for (int i = 0; i < info.discardedDraws; ++i) static_cast<void>(RandomFraction());
  pins = static_cast<int32_t>(RandomBelow(11));
  Speech.Play(info.phrase);
  if (pins == 0) {
    AnnounceDigit(0);
  } else {
    AnnouncePins(pins);
  }
}

void Game::ArrowFeedback(Direction direction) {
  const DirectionInfo& info = InfoOf(direction);
  console_.ClearScreen();
  Write(info.arrowText);
  // The throw counts as done here, before the pins are drawn.
  ++throwNumber;
  for (int i = 0; i < info.tones; ++i) ShortBeep();
}

// count is 1 to 10 here, because Throw handles 0 itself, and it indexes both the text and phrase
// tables.
void Game::AnnouncePins(int count) {
  const auto index = static_cast<size_t>(count);
  console_.ClearScreen();
  Write(kPinsTexts.at(index));
  score += count;
  Speech.Play(kPinsPhrases.at(index));
}

void Game::SpeakScore() { speech::SpeakScore(console_, Speech, score, savedScore); }

void Game::AnnounceDigit(int digit) { speech::AnnounceDigit(console_, Speech, digit); }

// ---- Generator ------------------------------------------------------------

uint32_t Game::RandomBelow(uint32_t n) {
  // The seed wraps around at 32 bits, and the high half of seed*n scales it to 0..n-1 without a
  // modulo. From seed 0 the first step gives seed 1, and RandomBelow(11) returns 0, because 11 >>
  // 32 is 0.
  randSeed = randSeed * 134775813u + 1u;
  return static_cast<uint32_t>((static_cast<uint64_t>(randSeed) * n) >> 32);
}

double Game::RandomFraction() {
  // Same step as RandomBelow. Dividing by 2^32 gives a value in [0, 1).
  randSeed = randSeed * 134775813u + 1u;
  return static_cast<double>(randSeed) / 4294967296.0;
}

// ---- Save dialogue ----------------------------------------------------------

void Game::SaveResults() {
  // Only lowercase n or s ends this loop; any other key, S included, asks again.
  for (;;) {
    console_.ClearScreen();
    WriteLine("QUER SALVAR SEUS DADOS?");
    WriteLine("SIM OU N\xC3O");
    Speech.Play(phrase_save_prompt);
    menuChoice = console_.WaitKey();
    if (menuChoice == 'n' || menuChoice == 's') break;
  }

  if (menuChoice == 's') {
    AskName();
    ResultRecord record;
    record.name = ReadName();
    record.score = savedScore;

    uint16_t hour = 0, minute = 0, year = 0, month = 0, day = 0;
    // Set before PrepareResultsFile so that its failures also speak the not-saved reasons.
    writingResults_ = true;
    PrepareResultsFile(hour, minute, year, month, day);
    record.day = day;
    record.month = month;
    record.year = year;
    record.hour = hour;
    record.minute = minute;

    // AppendRecord returns 0 or an errno value, and a nonzero value goes to FailIo.
    if (const int error =
            AppendRecord(console_.Files(), kResultsFileName, FormatRecord(record))) {
      console_.FailIo(error);
    }
    writingResults_ = false;
    ConfirmSaved();
  }
  ShortBeep();
}

std::string Game::ReadName() {
  std::string name;
  std::getline(console_.Input(), name);
  console_.CheckIo(console_.Input());
  // The console ends a line with CR LF; the name is everything before it.
  if (!name.empty() && name.back() == '\r') name.pop_back();
  return name;
}

char Game::ReadChar() {
  char c = 0;
  console_.Input().get(c);
  console_.CheckIo(console_.Input());
  return c;
}

// Each attempt reads the time and date again and then probes the file. A missing file is created
// and probed again, so usually attempt 1 creates it and attempt 2 returns. CreateResultsFile
// counts a file that appeared in between as success.
void Game::PrepareResultsFile(uint16_t& hour, uint16_t& minute, uint16_t& year,
                              uint16_t& month, uint16_t& day) {
  platform::FileSystem& files = console_.Files();
  for (int attempt = 1;; ++attempt) {
    uint16_t second = 0, hundredths = 0, dayOfWeek = 0;
    GetTimeParts(hour, minute, second, hundredths);
    GetDateParts(year, month, day, dayOfWeek);

    const int error = ProbeResultsFile(files, kResultsFileName);
    if (error == 0) return;
    // Only a missing file is made; one that is there but unreadable keeps
    // its records and is reported.
    if (error != ENOENT || attempt == kResultsFileAttempts) console_.FailIo(error);
    if (const int createError = CreateResultsFile(files, kResultsFileName)) {
      console_.FailIo(createError);
    }
  }
}

void Game::AskName() {
  console_.ClearScreen();
  WriteLine("DIGITE SEU NOME");
  Speech.Play(phrase_name_prompt);
}

void Game::ConfirmSaved() {
  console_.ClearScreen();
  WriteLine("SEUS DADOS FORAM SALVOS");
  Speech.Play(phrase_saved);
}

void Game::GetDateParts(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek) {
  const platform::LocalDateTime date = console_.LocalNow();
  year = static_cast<uint16_t>(date.year);
  month = static_cast<uint16_t>(date.month);
  day = static_cast<uint16_t>(date.day);
  dayOfWeek = static_cast<uint16_t>(console_.LocalNow().dayOfWeek);
}

void Game::GetTimeParts(uint16_t& hour, uint16_t& minute, uint16_t& second,
                        uint16_t& hundredths) {
  const platform::LocalDateTime time = console_.LocalNow();
  hour = static_cast<uint16_t>(time.hour);
  minute = static_cast<uint16_t>(time.minute);
  second = static_cast<uint16_t>(time.second);
  // Milliseconds become hundredths by truncation: 987 ms gives 98.
  hundredths = static_cast<uint16_t>(time.millisecond / 10);
}

}  // namespace pinorama::game
