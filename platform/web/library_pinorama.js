// The C++ side's calls into the page (page_calls.h), over the page
// controller that started this instance of the program (Module.page, made
// by site/page.js).  Each call only hands data across; the page does the
// work.
mergeInto(LibraryManager.library, {
  pinorama_page_open: function (title) {
    Module['page'].screen.open(UTF8ToString(title));
  },
  pinorama_page_close: function () {
    Module['page'].screen.close();
  },
  pinorama_page_set_title: function (title) {
    Module['page'].screen.setTitle(UTF8ToString(title));
  },
  pinorama_page_set_row: function (row, html) {
    Module['page'].screen.setRow(row, UTF8ToString(html));
  },
  pinorama_page_set_caret: function (visible, column, row) {
    Module['page'].screen.setCaret(visible !== 0, column, row);
  },
  pinorama_page_set_font: function (face, weight) {
    Module['page'].screen.setFont(UTF8ToString(face), weight);
  },
  pinorama_page_magnify: function (magnified, left, top, width, height) {
    Module['page'].screen.magnify(magnified !== 0, left, top, width, height);
  },

  pinorama_page_next_input: function (out) {
    var input = Module['page'].input.next();
    if (!input) return 0;
    HEAP32[(out >> 2) + 0] = input.kind;
    HEAP32[(out >> 2) + 1] = input.modifiers;
    HEAP32[(out >> 2) + 2] = input.altGraph ? 1 : 0;
    HEAP32[(out >> 2) + 3] = input.repeat ? 1 : 0;
    HEAP32[(out >> 2) + 4] = input.x | 0;
    HEAP32[(out >> 2) + 5] = input.y | 0;
    stringToUTF8(input.code || '', out + 24, 32);
    stringToUTF8(input.key || '', out + 56, 32);
    return 1;
  },
  pinorama_page_wait: function (timeoutMs) {
    return Asyncify.handleAsync(function () {
      return Module['page'].input.wait(timeoutMs);
    });
  },
  pinorama_page_now_ms: function () {
    return performance.now();
  },

  pinorama_store_size: function (name) {
    return Module['page'].store.size(UTF8ToString(name));
  },
  pinorama_store_copy: function (name, bytes, size) {
    var stored = Module['page'].store.get(UTF8ToString(name));
    HEAPU8.set(stored.subarray(0, size), bytes);
  },
  pinorama_store_put: function (name, bytes, size) {
    return Module['page'].store.put(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
  pinorama_settings_size: function () {
    var text = Module['page'].settingsBytes();
    return text ? text.length : -1;
  },
  pinorama_settings_copy: function (bytes, size) {
    HEAPU8.set(Module['page'].settingsBytes().subarray(0, size), bytes);
  },

  pinorama_audio_speech_frames: function () {
    return Asyncify.handleAsync(function () {
      return Module['page'].audio.whenSpeechDecoded();
    });
  },
  pinorama_audio_read_speech: function (samples, from, count) {
    var decoded = Module['page'].audio.speechSamples(from, count);
    for (var i = 0; i < count; i++) {
      var s = i < decoded.length ? decoded[i] : 0;
      HEAP16[(samples >> 1) + i] = Math.max(-32768, Math.min(32767, Math.round(s * 32768)));
    }
  },
  pinorama_audio_play_span: function (phrase, from, count, gain) {
    return Module['page'].audio.playSpan(phrase, from, count, gain);
  },
  pinorama_audio_play_samples: function (phrase, samples, count, rate, gain) {
    return Module['page'].audio.playSamples(phrase, HEAP16.slice(samples >> 1, (samples >> 1) + count),
                                            rate, gain);
  },
  pinorama_audio_phrase_state: function (phrase) {
    return Module['page'].audio.phraseState(phrase);
  },
  pinorama_audio_stop_phrase: function () {
    Module['page'].audio.stopPhrase();
  },
  pinorama_audio_play_tone: function (samples, frames, channels, rate, gain, loop) {
    return Module['page'].audio.playTone(HEAPF32.slice(samples >> 2, (samples >> 2) + frames * channels),
                                         frames, channels, rate, gain, loop !== 0);
  },
  pinorama_audio_tone_playing: function (tone) {
    return Module['page'].audio.tonePlaying(tone) ? 1 : 0;
  },
  pinorama_audio_stop_tone: function () {
    Module['page'].audio.stopTone();
  },
  pinorama_audio_play_beep: function (samples, frames, channels, rate, gain) {
    Module['page'].audio.playBeep(HEAPF32.slice(samples >> 2, (samples >> 2) + frames * channels),
                                  frames, channels, rate, gain);
  },

  pinorama_audio_running: function () {
    return Module['page'].audio.running() ? 1 : 0;
  },
  pinorama_audio_suspend: function () {
    Module['page'].audio.suspend();
  },

  pinorama_page_say: function (text) {
    Module['page'].voice.say(UTF8ToString(text));
  },

  pinorama_page_ended: function (exitCode, message) {
    Module['page'].ended(exitCode, UTF8ToString(message));
  },
});
