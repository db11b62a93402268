// The page's side of the browser front end: the functions of
// library_pinorama.js that the C++ side calls, one list of them.  Each is
// implemented there over the page controller (site/page.js) that started
// this instance of the program.
#pragma once

#include <cstdint>

extern "C" {

// ---- The screen (the game area's 25 rows of text) ----------------------
void pinorama_page_open(const char* titleUtf8);
void pinorama_page_close();
void pinorama_page_set_title(const char* titleUtf8);
void pinorama_page_set_row(int row, const char* htmlUtf8);
// The caret under cell (column, row); hidden when visible is 0.
void pinorama_page_set_caret(int visible, int column, int row);
// The console font: its face (tried before the page's monospace) and weight.
void pinorama_page_set_font(const char* faceUtf8, int weight);
// The magnifier: the part of the screen (in the console's pixels) shown
// stretched over the whole game area; magnified 0 shows the screen plain.
void pinorama_page_magnify(int magnified, int left, int top, int width, int height);

// ---- Input ----------------------------------------------------------------
// One event the page queued, as the C++ side reads it.
struct PageInput {
  int32_t kind;       // PageInputKind
  int32_t modifiers;  // kMod* bits
  int32_t altGraph;
  int32_t repeat;
  int32_t x, y;       // the pointer, in the console's pixels
  char code[32];      // KeyboardEvent.code, UTF-8, cut to fit
  char key[32];       // KeyboardEvent.key
};
// Takes the oldest queued event into *out; 0 when none is queued.
int pinorama_page_next_input(PageInput* out);
// Sleeps until the page queues input, the wake is signalled, or timeoutMs
// passes (-1: no limit).  The program waits here (Asyncify): key events
// arriving meanwhile are only queued.
void pinorama_page_wait(int timeoutMs);
double pinorama_page_now_ms();

// ---- Storage ----------------------------------------------------------
// A stored file's size in bytes; -1 when there is none, -2 when storage
// cannot be read (PageStorageError).
int pinorama_store_size(const char* name);
// Copies a stored file's bytes (its size as just asked).
void pinorama_store_copy(const char* name, uint8_t* bytes, int size);
// Replaces a stored file's bytes: 0, or a PageStorageError.
int pinorama_store_put(const char* name, const uint8_t* bytes, int size);
// The settings text ("QUORVA.INI") the page keeps: its size, -1 for none;
// and its bytes.
int pinorama_settings_size();
void pinorama_settings_copy(uint8_t* bytes, int size);

// ---- Sound ------------------------------------------------------------
// The speech file's frames once the page has it decoded (the program waits
// for the decoding); -1 when the page has no speech.
int pinorama_audio_speech_frames();
// Copies frames [from, from + count) of the decoded speech as 16-bit samples.
void pinorama_audio_read_speech(int16_t* samples, int from, int count);
// Plays the speech's frames [from, from + count) at `gain`: 0, or 1 with no
// sound device.  `phrase` names it for PhraseState.
int pinorama_audio_play_span(int phrase, int from, int count, float gain);
// Plays samples made here (a span at another speed) at `gain`.
int pinorama_audio_play_samples(int phrase, const int16_t* samples, int count, int rate,
                                float gain);
// 0 playing, 1 heard (or never started), 2 the device went away.
int pinorama_audio_phrase_state(int phrase);
void pinorama_audio_stop_phrase();
// Plays a tone of `frames` frames of float samples, interleaved; loop: over
// and over.  Returns its number, 0 with no sound device.
int pinorama_audio_play_tone(const float* samples, int frames, int channels, int rate, float gain,
                             int loop);
int pinorama_audio_tone_playing(int tone);
void pinorama_audio_stop_tone();
// Plays the system's beep (samples as for a tone) over the phrase and the
// tone; nothing while the last one still sounds.
void pinorama_audio_play_beep(const float* samples, int frames, int channels, int rate,
                              float gain);
// Whether the audio context is running (rendering, if only silence); and
// suspending it while nothing sounds.  The next sound resumes it.
int pinorama_audio_running();
void pinorama_audio_suspend();

// ---- The player's own voice ------------------------------------------
// Hands a phrase's text (UTF-8) to the page's live region, which the
// player's screen reader announces; returns at once.
void pinorama_page_say(const char* textUtf8);

// ---- Ends -------------------------------------------------------------
// The program is over with this exit code; `message` (UTF-8, may be empty)
// says why when it could not run.
void pinorama_page_ended(int exitCode, const char* message);

}  // extern "C"

namespace pinorama::platform {

enum PageInputKind : int32_t {
  kPageKeyDown = 1,
  kPageKeyUp = 2,
  kPageMouseMove = 3,
  kPageRightDown = 4,
  kPageRightUp = 5,
  kPageFocus = 6,
  kPageBlur = 7,
};

enum PageStorageError : int {
  kStorageRefused = 1,  // over its quota: nothing was written
  kStorageDenied = 2,   // no storage here (a private window, blocked by the browser)
  kStorageFailed = 3,   // anything else
};

}  // namespace pinorama::platform
