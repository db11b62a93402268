#!/usr/bin/env python3
"""The speech as the browser has it: the compressed copy, decoded by the
page, still holds every phrase in its span of the speech file (the same
loudness from 20 ms to 20 ms, the sound starting where it starts, the
quiet ends still quiet), and the help (F1, then Enter, at the menu) is
played as its span: the offset and the length of its samples."""
import warnings
warnings.filterwarnings("ignore", category=DeprecationWarning)
import audioop  # noqa: E402  (Debian 12's Python has it)
import wave

from web_session import SPEECH_RATE, check, game_page, phrase_spans, run, spans_heard

FRAME = SPEECH_RATE // 50  # 20 ms
LOUD = 256 / 32768         # what counts as sound (the speech file's own threshold)


def envelope_of_file(path):
    with wave.open(path, "rb") as speech:
        data = speech.readframes(speech.getnframes())
    return [audioop.rms(data[i:i + 2 * FRAME], 2) / 32768 for i in range(0, len(data), 2 * FRAME)]


def correlation(a, b):
    n = len(a)
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    return cov / (var_a * var_b) ** 0.5 if var_a > 0 and var_b > 0 else 0.0


def test(site, source_dir, speech_file=None):
    if not speech_file:
        print("SKIP: the site was made without the speech file")
        raise SystemExit(77)
    spans = phrase_spans(source_dir)
    original = envelope_of_file(speech_file)
    with game_page(site) as browser:
        decoded = browser.js("""
            const samples = window.pinoramaPage.sound.speech.getChannelData(0);
            const frame = arguments[0], out = [];
            for (let i = 0; i < samples.length; i += frame) {
              let sum = 0;
              const end = Math.min(samples.length, i + frame);
              for (let j = i; j < end; j++) sum += samples[j] * samples[j];
              out.push(Math.sqrt(sum / (end - i)));
            }
            return out;""", FRAME)
        check(abs(len(decoded) - len(original)) <= 1,
              f"{len(decoded)} frames of 20 ms decoded, {len(original)} in the speech file")
        for name, (start, end) in spans.items():
            first, last = start // FRAME, end // FRAME
            ours, theirs = decoded[first:last], original[first:last]
            check(correlation(ours, theirs) > 0.97, f"{name}: the loudness differs")
            onset = next(i for i, level in enumerate(theirs) if level >= LOUD)
            heard = next((i for i, level in enumerate(ours) if level >= LOUD), None)
            check(heard is not None and abs(heard - onset) <= 1,
                  f"{name}: the sound starts at frame {heard}, not {onset}")

        # The speech file is silent for 5 ms before every span's start and
        # end, so that no word is cut: so is the decoded copy.
        boundaries = sorted({b for span in spans.values() for b in span})
        tails = browser.js("""
            const samples = window.pinoramaPage.sound.speech.getChannelData(0);
            return arguments[0].map((b) => {
              let sum = 0;
              for (let j = b - arguments[1]; j < b; j++) sum += samples[j] * samples[j];
              return Math.sqrt(sum / arguments[1]);
            });""", boundaries, SPEECH_RATE // 200)
        loud = [(b, round(level * 32768)) for b, level in zip(boundaries, tails) if level >= LOUD]
        check(not loud, f"sound in the 5 ms before these boundaries: {loud}")

        browser.start_game()
        browser.wait_for("the menu", lambda: browser.rows()[0].rstrip() == "1", timeout=40)
        browser.press("F1", "Enter")
        browser.wait_for("the help", lambda: browser.rows()[0].rstrip() == "AJUDA")
        help_sound = browser.wait_for("the help spoken", lambda: [
            s for s in browser.sounds() if spans_heard([s], spans) == ["phrase_help"]])
        start, end = spans["phrase_help"]
        check(abs(help_sound[0]["offset"] - start / SPEECH_RATE) < 1e-9 and
              abs(help_sound[0]["duration"] - (end - start) / SPEECH_RATE) < 1e-9,
              f"the help was played as {help_sound[0]}")
        check(help_sound[0]["rate"] == SPEECH_RATE, "the speech is not at its own rate")


if __name__ == "__main__":
    run(test)
