#!/usr/bin/env python3
"""Two whole games of throws to the left, with keys that cut the speech
(INTERROMPER=S, set in the settings form): the first scores 497, spoken
as its words; each is saved, and result.txt, kept in the browser's
storage and downloaded from the ended page, holds both records with the
bytes of the file on disk (Windows-1252, CR LF)."""
from web_session import (check, game_page, now_stamp, phrase_spans, play_left_game, record_bytes, run,
                         spans_heard)

SCORE_497 = ["phrase_hundreds_4", "phrase_and", "phrase_tens_90", "phrase_and", "phrase_digit_7",
             "phrase_points"]


def save_as(browser, name):
    browser.press("s")
    browser.wait_for("the name prompt", lambda: browser.rows()[0].rstrip() == "DIGITE SEU NOME")
    browser.type_text(name)
    browser.wait_for("the typed name", lambda: name in browser.screen_text())
    before = now_stamp()
    browser.press("Enter")
    browser.wait_for("the saved message",
                     lambda: browser.rows()[0].rstrip() == "SEUS DADOS FORAM SALVOS", timeout=20)
    browser.wait_for("the question of another game",
                     lambda: browser.rows()[0].rstrip() == "QUER JOGAR NOVAMENTE?", timeout=20)
    return before, now_stamp()


def test(site, source_dir):
    spans = phrase_spans(source_dir)
    with game_page(site) as browser:
        browser.click("#INTERROMPER")
        browser.wait_for("the setting kept", lambda: "INTERROMPER=S" in (browser.js(
            "return localStorage.getItem('pinorama:QUORVA.INI')") or ""))
        browser.start_game()

        play_left_game(browser)
        heard = spans_heard(browser.sounds(), spans)
        tail = heard[len(heard) - 1 - heard[::-1].index("phrase_save_prompt") - 2 * len(SCORE_497):]
        check(tail[:2 * len(SCORE_497)] == SCORE_497 * 2,
              f"the score was not heard as 497, twice: {tail}")
        first = save_as(browser, "Ana")

        # Another game: the pins go on from where the first left them.
        browser.press("s")
        play_left_game(browser)
        score_words = spans_heard(browser.sounds(), spans)
        second = save_as(browser, "Bia")
        browser.press("n")
        code, _ = browser.wait_for("the ended page", browser.ended, timeout=20)
        check(code == 0, f"exit code {code}")

        data = bytes(browser.downloaded_results() or [])
        ana = record_bytes("Ana", 497, first)
        check(any(data.startswith(record) for record in ana), f"result.txt starts with {data[:40]!r}")
        rest = data[len(ana[0]):]
        check(rest.count(b"\r\n") == 3 and rest.split(b"\r\n")[2].startswith(b"Bia//"),
              f"no second record after the first: {data!r}")
        score = int(rest.split(b"\r\n")[2].split(b"//")[1])
        check(score != 497 and 0 <= score <= 1000, f"the second game scored {score}")
        check(any(rest == record for record in record_bytes("Bia", score, second)),
              f"the second record is {rest!r}")
        check("phrase_points" in score_words, "the second score was not spoken")
        check(browser.failure() is None, f"a failure: {browser.failure()}")


if __name__ == "__main__":
    run(test)
