#!/usr/bin/env python3
"""Storage that refuses the save (over its quota): after the name, the
error sound and the spoken reason are heard, the box is drawn in the game
area, Enter ends the program with exit code 1, and the record already
stored is there as it was."""
from web_session import check, game_page, phrase_spans, play_left_game, run, spans_heard, tones

EARLIER = "9//3//2009//\r\n14//5//\r\nZoe//12//\r\n"
# The browser's storage over its quota for result.txt; the record of an
# earlier visit is there.
REFUSE = """
(function () {
  try { localStorage.setItem('pinorama:result.txt', %r); } catch (e) {}
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    if (key === 'pinorama:result.txt') throw new DOMException('full', 'QuotaExceededError');
    return setItem.call(this, key, value);
  };
})();
""" % EARLIER


def test(site, source_dir):
    spans = phrase_spans(source_dir)
    with game_page(site, REFUSE) as browser:
        browser.set_setting("INTERROMPER", True)
        browser.start_game()
        play_left_game(browser)
        browser.press("s")
        browser.wait_for("the name prompt", lambda: browser.rows()[0].rstrip() == "DIGITE SEU NOME")
        before = len(browser.sounds())
        browser.type_text("Ana")
        browser.press("Enter")
        browser.wait_for("the box", lambda: "Application Error" in browser.screen_text())
        check("Disk full." in browser.screen_text(), f"the box reads {browser.screen_text()!r}")
        check("[   OK   ]" in browser.screen_text(), "the box has no button")
        after = browser.sounds()[before:]
        error_sound = [t for t in tones(after) if not t[2]]
        check(error_sound, f"no error sound among {tones(after)}")
        heard = spans_heard(browser.wait_for("the reason spoken", lambda: [
            s for s in browser.sounds()[before:] if s["frames"] >= 1000000] and browser.sounds()[before:]),
            spans)
        check("phrase_not_saved_disk_full" in heard, f"the reason was heard as {heard}")
        # The box waits for the player.
        check(browser.ended() is None, "the program ended without waiting")
        browser.press("Enter")
        code, text = browser.wait_for("the ended page", browser.ended, timeout=20)
        check(code == 1, f"exit code {code}")
        check("não puderam ser guardados" in text, f"the ended page says {text!r}")
        kept = browser.js("return localStorage.getItem('pinorama:result.txt')")
        check(kept == EARLIER, f"the stored results became {kept!r}")
        data = bytes(browser.downloaded_results() or [])
        check(data == EARLIER.encode(), f"the download holds {data!r}")


if __name__ == "__main__":
    run(test)
