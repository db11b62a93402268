// The page around the game: the settings form, the "Jogar" button, the
// game area (the screen's rows as text, the keys, the magnifier), the
// sound (WebAudio), the results in the browser's storage, and the end.
// Each game is a fresh instance of the program (createPinorama, from
// pinorama.js), which calls this page through library_pinorama.js.
'use strict';
(function () {
  const COLUMNS = 80;
  const ROWS = 25;
  // The console's pixels (WebPlatform::kCellWidth, kCellHeight).
  const CELL_WIDTH = 8;
  const CELL_HEIGHT = 16;
  const LINE_HEIGHT = 1.25;  // em, as style.css has it
  const STORE_PREFIX = 'pinorama:';
  const SETTINGS_NAME = 'QUORVA.INI';
  const RESULTS_NAME = 'result.txt';
  const MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4;

  const $ = (id) => document.getElementById(id);

  // ---- Failures: shown, and said, never a blank page -------------------
  function say(text) {
    // A screen reader reads the alert; without one, the browser's own voice.
    if ('speechSynthesis' in window && typeof SpeechSynthesisUtterance === 'function') {
      try {
        const utterance = new SpeechSynthesisUtterance(text);
        utterance.lang = 'pt-BR';
        speechSynthesis.speak(utterance);
      } catch (e) { /* no voice: the text stays */ }
    }
  }
  let failed = false;
  function fail(text) {
    if (failed) return;
    failed = true;
    const box = $('failure');
    box.textContent = text;
    box.hidden = false;
    $('play').disabled = true;
    say(text);
  }

  // ---- Bytes kept as strings of one character a byte -------------------
  function bytesToString(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return text;
  }
  function stringToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }
  // Text as Windows-1252 bytes, as the settings file has them.
  function windows1252(text) {
    const bytes = [];
    for (const c of text) {
      const code = c.codePointAt(0);
      bytes.push(code < 0x80 || (code >= 0xa0 && code <= 0xff) ? code : 0x3f);
    }
    return new Uint8Array(bytes);
  }

  // ---- The browser's storage --------------------------------------------
  const store = {
    size(name) {
      try {
        const kept = localStorage.getItem(STORE_PREFIX + name);
        return kept === null ? -1 : kept.length;
      } catch (e) {
        return -2;
      }
    },
    get(name) {
      try {
        const kept = localStorage.getItem(STORE_PREFIX + name);
        return kept === null ? null : stringToBytes(kept);
      } catch (e) {
        return null;
      }
    },
    // 0, or why not: 1 over the quota, 2 no storage here, 3 anything else.
    put(name, bytes) {
      try {
        localStorage.setItem(STORE_PREFIX + name, bytesToString(bytes));
        return 0;
      } catch (e) {
        const name_ = e && e.name;
        if (name_ === 'QuotaExceededError' || name_ === 'NS_ERROR_DOM_QUOTA_REACHED') return 1;
        if (name_ === 'SecurityError') return 2;
        return 3;
      }
    },
  };

  function showResultsLink() {
    const bytes = store.get(RESULTS_NAME);
    for (const paragraph of document.querySelectorAll('.results')) {
      const link = paragraph.querySelector('a');
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      paragraph.hidden = !bytes;
      if (bytes) {
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=windows-1252' }));
      }
    }
  }

  // ---- Input: queued for the program, which takes it when it is ready --
  const input = {
    queue: [],
    waiter: null,
    woken: false,
    push(event) {
      this.queue.push(event);
      this.wake();
    },
    next() {
      return this.queue.length ? this.queue.shift() : null;
    },
    // Ends the program's sleep (a sound's end, queued input).
    wake() {
      const waiter = this.waiter;
      if (!waiter) {
        this.woken = true;
        return;
      }
      this.waiter = null;
      clearTimeout(waiter.timer);
      waiter.resolve();
    },
    // Resolved by queued input, a wake or the time (-1: no limit).
    wait(timeoutMs) {
      if (this.queue.length || this.woken) {
        this.woken = false;
        return Promise.resolve();
      }
      return new Promise((resolve) => {
        const waiter = { resolve, timer: 0 };
        if (timeoutMs >= 0) {
          waiter.timer = setTimeout(() => {
            if (this.waiter === waiter) this.waiter = null;
            resolve();
          }, timeoutMs);
        }
        this.waiter = waiter;
      });
    },
  };

  // ---- Sound --------------------------------------------------------------
  const sound = {
    context: null,
    speech: null,       // the decoded speech, at the speech file's own rate
    speechRate: 22050,
    speechFrames: -1,
    speechReady: null,  // resolves with the frames, or -1 without speech
    phrase: { id: 0, source: null, state: 1 },
    tone: { id: 0, source: null, playing: false },
    toneCount: 0,
    beep: { source: null, playing: false },

    load() {
      this.speechReady = fetch('speech.json')
        .then((response) => {
          if (!response.ok) throw new Error('speech.json ' + response.status);
          return response.json();
        })
        .then((about) => fetch(about.file).then((response) => {
          if (!response.ok) throw new Error(about.file + ' ' + response.status);
          return response.arrayBuffer();
        }).then((data) => {
          // Decoded at the speech file's own rate, so that a span's frame
          // numbers are its samples here too.
          const decoder = new OfflineAudioContext(1, 1, about.rate);
          return decoder.decodeAudioData(data);
        }).then((decoded) => {
          this.speech = decoded;
          this.speechRate = about.rate;
          this.speechFrames = about.frames;
          return about.frames;
        }))
        .catch((error) => {
          $('status').textContent = 'O jogo segue sem fala: a fala não pôde ser carregada (' + error.message + ').';
          return -1;
        });
    },
    // Made while the page loads, suspended: opening the sound device can
    // take seconds, which "Jogar" should not wait for.
    prepare() {
      if (this.context) return;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.context.onstatechange = () => input.wake();
      if (this.context.state === 'running') this.context.suspend();
    },
    // In the player's gesture ("Jogar"): browsers let sound start only then.
    start() {
      this.prepare();
      if (this.context && this.context.state === 'suspended') this.context.resume();
    },
    // The speech's frames once decoded, -1 without speech.
    whenSpeechDecoded() {
      return this.speechReady || Promise.resolve(-1);
    },
    running() {
      return !!this.context && this.context.state === 'running';
    },
    // Nothing sounds: the context stops rendering silence.
    suspend() {
      if (this.running() && !(this.phrase.state === 0) && !this.tone.playing && !this.beep.playing) {
        this.context.suspend();
      }
    },
    speechSamples(from, count) {
      if (!this.speech) return new Float32Array(0);
      return this.speech.getChannelData(0).subarray(from, from + count);
    },
    play(buffer, gain, offset, duration, loop) {
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      const volume = this.context.createGain();
      volume.gain.value = gain;
      source.connect(volume);
      volume.connect(this.context.destination);
      if (this.context.state === 'suspended') this.context.resume();
      if (duration === undefined) {
        source.start(0, offset);
      } else {
        source.start(0, offset, duration);
      }
      return source;
    },
    startPhrase(id, buffer, gain, offset, duration) {
      this.stopPhrase();
      if (!this.context || this.context.state === 'closed' || !buffer) return 1;
      const phrase = { id, source: null, state: 0 };
      phrase.source = this.play(buffer, gain, offset, duration, false);
      phrase.source.onended = () => {
        if (this.phrase === phrase && phrase.state === 0) {
          phrase.state = 1;
          input.wake();
        }
      };
      this.phrase = phrase;
      return 0;
    },
    playSpan(id, from, count, gain) {
      return this.startPhrase(id, this.speech, gain, from / this.speechRate, count / this.speechRate);
    },
    playSamples(id, samples, rate, gain) {
      if (!this.context || samples.length === 0) return this.startPhrase(id, null, gain, 0);
      const buffer = this.context.createBuffer(1, samples.length, rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
      return this.startPhrase(id, buffer, gain, 0, buffer.duration);
    },
    phraseState(id) {
      if (this.phrase.id !== id) return 1;
      if (this.context && this.context.state === 'closed') return 2;
      return this.phrase.state;
    },
    stopPhrase() {
      const phrase = this.phrase;
      if (phrase.source && phrase.state === 0) {
        phrase.state = 1;
        phrase.source.onended = null;
        phrase.source.stop();
      }
    },
    // A buffer of interleaved float samples; null where nothing can sound.
    clipBuffer(samples, frames, channels, rate) {
      if (!this.context || this.context.state === 'closed' || frames === 0) return null;
      const buffer = this.context.createBuffer(channels, frames, rate);
      for (let c = 0; c < channels; c++) {
        const channel = buffer.getChannelData(c);
        for (let i = 0; i < frames; i++) channel[i] = samples[i * channels + c];
      }
      return buffer;
    },
    playTone(samples, frames, channels, rate, gain, loop) {
      this.stopTone();
      const buffer = this.clipBuffer(samples, frames, channels, rate);
      if (!buffer) return 0;
      const tone = { id: ++this.toneCount, source: null, playing: true };
      tone.source = this.play(buffer, gain, 0, undefined, loop);
      tone.source.onended = () => {
        if (this.tone === tone) {
          tone.playing = false;
          input.wake();
        }
      };
      this.tone = tone;
      return tone.id;
    },
    tonePlaying(id) {
      return this.tone.id === id && this.tone.playing;
    },
    stopTone() {
      const tone = this.tone;
      if (tone.source && tone.playing) {
        tone.playing = false;
        tone.source.onended = null;
        tone.source.stop();
      }
    },
    // The system's short beep: heard over the phrase and the tone and
    // stopped by neither; asked for while one sounds, it is that one.
    playBeep(samples, frames, channels, rate, gain) {
      if (this.beep.playing) return;
      const buffer = this.clipBuffer(samples, frames, channels, rate);
      if (!buffer) return;
      const beep = { source: null, playing: true };
      beep.source = this.play(buffer, gain, 0, undefined, false);
      beep.source.onended = () => {
        beep.playing = false;
      };
      this.beep = beep;
    },
  };

  // ---- The player's own voice: phrases as text for the screen reader ----
  // Each phrase is a new paragraph added to the live region, so that
  // phrases handed over together are all announced, and a phrase said
  // twice is announced twice.  Only the last few stay: removals are not
  // announced.
  const VOICE_KEPT = 20;
  const voice = {
    say(text) {
      const region = $('voice');
      const line = document.createElement('p');
      line.textContent = text;
      region.appendChild(line);
      while (region.childElementCount > VOICE_KEPT) region.removeChild(region.firstElementChild);
    },
    clear() {
      $('voice').textContent = '';
    },
  };

  // ---- The screen -----------------------------------------------------------
  const screen = {
    rows: [],
    open(title) {
      const area = $('screen');
      if (this.rows.length === 0) {
        for (let y = 0; y < ROWS; y++) {
          const row = document.createElement('div');
          row.className = 'row';
          area.insertBefore(row, $('caret'));
          this.rows.push(row);
        }
      }
      for (const row of this.rows) row.textContent = '';
      voice.clear();
      this.setTitle(title);
      $('start').hidden = true;
      $('ended').hidden = true;
      $('game-area').hidden = false;
      fit();
      $('game').focus();
    },
    close() {
      this.magnify(false);
      this.setCaret(false, 0, 0);
    },
    setTitle(title) {
      document.title = title;
    },
    setRow(row, html) {
      if (this.rows[row]) this.rows[row].innerHTML = html;
    },
    blink: 0,
    setCaret(visible, column, row) {
      const caret = $('caret');
      caret.hidden = !visible;
      caret.style.setProperty('--column', column);
      caret.style.setProperty('--row', row);
      caret.classList.remove('off');
      clearInterval(this.blink);
      this.blink = 0;
      const still = window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
      if (visible && !still) this.blink = setInterval(() => caret.classList.toggle('off'), 530);
    },
    setFont(face, weight) {
      const area = $('screen');
      const quoted = face ? '"' + face.replace(/["\\]/g, '') + '", ' : '';
      area.style.fontFamily = quoted + '"DejaVu Sans Mono", monospace';
      area.style.fontWeight = String(weight);
      fit();
    },
    // Shows the part of the screen from (left, top), width x height console
    // pixels, over the whole game area.
    magnify(magnified, left, top, width, height) {
      const area = $('screen');
      if (!magnified || width <= 0 || height <= 0) {
        area.style.transform = '';
        return;
      }
      const scale = area.offsetWidth / (COLUMNS * CELL_WIDTH);
      const scaleX = (COLUMNS * CELL_WIDTH) / width;
      const scaleY = (ROWS * CELL_HEIGHT) / height;
      area.style.transform = 'scale(' + scaleX + ', ' + scaleY + ') translate(' +
        (-left * scale) + 'px, ' + (-top * ((area.offsetHeight / (ROWS * CELL_HEIGHT)))) + 'px)';
    },
  };

  // Scales the text so that the 80 x 25 screen fills the page's width or
  // height, whichever comes first.
  function fit() {
    const area = $('screen');
    if ($('game-area').hidden) return;
    const probe = document.createElement('span');
    probe.style.visibility = 'hidden';
    probe.style.position = 'absolute';
    probe.style.fontSize = '100px';
    probe.textContent = 'M'.repeat(COLUMNS);
    area.appendChild(probe);
    const widthAt100 = probe.getBoundingClientRect().width || 60 * COLUMNS;
    area.removeChild(probe);
    const spare = document.documentElement.clientHeight - 80;
    const byWidth = (document.documentElement.clientWidth - 40) * 100 / widthAt100;
    const byHeight = spare / (ROWS * LINE_HEIGHT);
    area.style.fontSize = Math.max(8, Math.floor(Math.min(byWidth, byHeight) * 10) / 10) + 'px';
  }
  window.addEventListener('resize', fit);

  // The pointer in the console's pixels of the unmagnified screen.
  function pointerAt(event) {
    const area = $('screen');
    const box = $('game').getBoundingClientRect();
    const x = (event.clientX - box.left) * (COLUMNS * CELL_WIDTH) / Math.max(1, area.offsetWidth);
    const y = (event.clientY - box.top) * (ROWS * CELL_HEIGHT) / Math.max(1, area.offsetHeight);
    return {
      x: Math.max(0, Math.min(COLUMNS * CELL_WIDTH - 1, Math.floor(x))),
      y: Math.max(0, Math.min(ROWS * CELL_HEIGHT - 1, Math.floor(y))),
    };
  }

  // ---- Keys and the mouse ---------------------------------------------------
  function modifiersOf(event) {
    return (event.shiftKey ? MOD_SHIFT : 0) | (event.ctrlKey ? MOD_CTRL : 0) | (event.altKey ? MOD_ALT : 0);
  }
  // Whether the browser is kept from acting on a key: every key the game
  // may answer.  Tab moves the focus on (no keyboard trap); the browser's
  // Ctrl and Meta shortcuts stay its own, but for the Braille switches
  // (Ctrl+Shift or Ctrl+Alt with F11 or F12) and Ctrl+Break.
  function gameTakes(event) {
    if (event.metaKey) return false;
    if (event.key === 'Tab') return false;
    if (!event.ctrlKey) return true;
    if (event.code === 'Pause' || event.key === 'Cancel' || event.code === 'ScrollLock') return true;
    const braille = event.code === 'F11' || event.code === 'F12';
    return braille && (event.shiftKey || event.altKey);
  }
  let running = null;  // the instance playing now
  function keyEvent(kind, event) {
    if (!running) return;
    let altGraph = false;
    try { altGraph = event.getModifierState('AltGraph'); } catch (e) { /* older browsers */ }
    if (gameTakes(event)) event.preventDefault();
    input.push({
      kind, modifiers: modifiersOf(event), altGraph, repeat: event.repeat,
      code: event.code || '', key: event.key || '', x: 0, y: 0,
      time: event.timeStamp,
    });
  }
  function mouseEvent(kind, event) {
    if (!running) return;
    const at = pointerAt(event);
    input.push({ kind, modifiers: modifiersOf(event), x: at.x, y: at.y, code: '', key: '' });
  }

  const game = $('game');
  game.addEventListener('keydown', (event) => keyEvent(1, event));
  game.addEventListener('keyup', (event) => keyEvent(2, event));
  game.addEventListener('focus', () => running && input.push({ kind: 6, modifiers: 0, code: '', key: '' }));
  game.addEventListener('blur', () => running && input.push({ kind: 7, modifiers: 0, code: '', key: '' }));
  game.addEventListener('contextmenu', (event) => event.preventDefault());
  game.addEventListener('mousedown', (event) => {
    if (event.button === 2) {
      event.preventDefault();
      mouseEvent(4, event);
    } else {
      game.focus();
    }
  });
  // Moves matter only while the right button is held; its release counts
  // wherever the pointer is.
  window.addEventListener('mousemove', (event) => {
    if ((event.buttons & 2) !== 0) mouseEvent(3, event);
  });
  window.addEventListener('mouseup', (event) => {
    if (event.button === 2) mouseEvent(5, event);
  });

  // ---- The settings form -----------------------------------------------------
  const FIELDS = ['CORFUNDO', 'CORLETRA', 'TABCORES', 'AMPLIF', 'FONTE', 'PESOLETRA', 'MODO',
    'INTERROMPER', 'VELOCIDADE', 'VOLUMEFALA', 'VOLUMESONS', 'VOZ'];
  let reader = null;  // the program's own reading of the settings

  function settingsBytes() {
    return store.get(SETTINGS_NAME);
  }
  // What the game reads from a settings text (null: none), shown in the form.
  function showSettings(bytes) {
    if (!reader) return;
    let values;
    if (bytes) {
      const at = reader._malloc(bytes.length + 1);
      reader.HEAPU8.set(bytes, at);
      values = JSON.parse(reader.UTF8ToString(reader._pinorama_read_settings(at, bytes.length)));
      reader._free(at);
    } else {
      values = JSON.parse(reader.UTF8ToString(reader._pinorama_read_settings(0, -1)));
    }
    for (const name of FIELDS) {
      const field = $(name);
      if (field.type === 'checkbox') {
        field.checked = values[name];
      } else {
        field.value = String(values[name]);
      }
    }
  }
  function settingsFromForm() {
    const value = (name) => $(name).value.trim();
    const lines = ['[VIDEO]', 'CORFUNDO=' + value('CORFUNDO'), 'CORLETRA=' + value('CORLETRA')];
    if (value('TABCORES')) lines.push('TABCORES=' + value('TABCORES').replace(/\s+/g, ''));
    lines.push('AMPLIF=' + value('AMPLIF'), 'FONTE=' + value('FONTE'), 'PESOLETRA=' + value('PESOLETRA'));
    lines.push('[BRAILLE]', 'MODO=' + value('MODO'));
    lines.push('[PINORAMA]', 'INTERROMPER=' + ($('INTERROMPER').checked ? 'S' : 'N'),
      'VELOCIDADE=' + value('VELOCIDADE'), 'VOLUMEFALA=' + value('VOLUMEFALA'),
      'VOLUMESONS=' + value('VOLUMESONS'), 'VOZ=' + value('VOZ'));
    return windows1252(lines.join('\r\n') + '\r\n');
  }
  function keepSettings(bytes) {
    if (store.put(SETTINGS_NAME, bytes) !== 0) {
      $('status').textContent = 'As preferências não puderam ser guardadas neste navegador; valem só agora.';
      keptInMemory = bytes;
    }
  }
  let keptInMemory = null;
  $('settings').addEventListener('change', (event) => {
    if (event.target.id === 'inifile') return;
    keepSettings(settingsFromForm());
  });
  $('settings').addEventListener('submit', (event) => event.preventDefault());
  $('inifile').addEventListener('change', () => {
    const file = $('inifile').files[0];
    if (!file) return;
    file.arrayBuffer().then((data) => {
      const bytes = new Uint8Array(data);
      keepSettings(bytes);
      showSettings(bytes);
    });
  });
  $('defaults').addEventListener('click', () => {
    try { localStorage.removeItem(STORE_PREFIX + SETTINGS_NAME); } catch (e) { /* nothing kept */ }
    keptInMemory = null;
    showSettings(null);
  });

  // ---- The program ------------------------------------------------------------
  const END_TEXTS = {
    0: 'O jogo acabou.',
    1: 'O jogo acabou porque os resultados não puderam ser guardados neste navegador.',
    255: 'O jogo foi interrompido com Ctrl+Break.',
  };
  const controller = {
    screen, input, store, audio: sound, voice,
    settingsBytes() {
      return keptInMemory || settingsBytes();
    },
    ended(code, message) {
      running = null;
      if (code < 0) {
        fail('O Pinorama falhou: ' + (message || 'erro desconhecido') + '. Recarregue a página para jogar de novo.');
        return;
      }
      $('game-area').hidden = true;
      $('ended').hidden = false;
      $('ended-text').textContent = (END_TEXTS[code] || 'O jogo acabou (código ' + code + ').') +
        (message ? ' ' + message : '');
      document.title = 'Programa terminado';
      showResultsLink();
      $('ended-title').focus();
      window.pinoramaExitCode = code;
    },
  };

  function newInstance() {
    if (typeof createPinorama !== 'function') {
      return Promise.reject(new Error('pinorama.js não foi carregado'));
    }
    return createPinorama({
      page: controller,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => fail('O Pinorama falhou: ' + what + '. Recarregue a página para jogar de novo.'),
    });
  }
  let next = null;  // the instance the next game runs in

  function play() {
    if (!next || running) return;
    sound.start();
    running = next;
    next = null;
    window.pinoramaExitCode = undefined;
    try {
      running.callMain([]);
    } catch (error) {
      fail('O Pinorama falhou: ' + error + '. Recarregue a página para jogar de novo.');
    }
    // Ready for another game while this one runs.
    newInstance().then((instance) => { next = instance; }, () => {});
  }
  $('play').addEventListener('click', play);
  $('again').addEventListener('click', () => {
    if (next) {
      play();
      return;
    }
    newInstance().then((instance) => { next = instance; play(); },
      (error) => fail('O Pinorama não pôde ser carregado: ' + error.message));
  });

  window.addEventListener('error', (event) => {
    if (running) fail('O Pinorama falhou: ' + event.message + '. Recarregue a página para jogar de novo.');
  });
  window.addEventListener('unhandledrejection', (event) => {
    if (running) fail('O Pinorama falhou: ' + event.reason + '. Recarregue a página para jogar de novo.');
  });

  // Every file is kept by the service worker before the big ones are asked
  // for, so that a first visit loads each only once and the next ones
  // need no network.
  function offlineReady() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return Promise.resolve();
    return navigator.serviceWorker.register('sw.js').then(() => new Promise((resolve) => {
      if (navigator.serviceWorker.controller) {
        resolve();
        return;
      }
      navigator.serviceWorker.addEventListener('controllerchange', resolve);
      setTimeout(resolve, 10000);
    })).catch(() => {});
  }

  // For the tests and the figures: the page's own parts.
  window.pinoramaPage = { controller, sound, input, store };

  offlineReady().then(() => {
    sound.load();
    sound.prepare();
    return newInstance();
  }).then((instance) => {
    reader = instance;
    next = instance;
    showSettings(controller.settingsBytes());
    showResultsLink();
    return sound.speechReady;
  }).then(() => {
    if (failed) return;
    $('play').disabled = false;
    if ($('status').textContent === 'Carregando o jogo…') $('status').textContent = 'Pronto.';
  }).catch((error) => fail('O Pinorama não pôde ser carregado: ' + (error && error.message ? error.message : error) +
    '. Verifique a conexão e recarregue a página.'));
})();
