#!/usr/bin/env python3
"""Settings from the page's form, read by the game's own parser: a
QUORVA.INI file loaded in the form shows its values there (yellow on blue,
the Braille keyboard on), the game's rows are drawn in those colours, and
the chord keyboard types: the chord of "f" (dots 1, 2 and 4: F, D and J
held together), then Enter, quits."""
import os
import tempfile

from web_session import check, game_page, run

SETTINGS = b"[VIDEO]\r\nCORFUNDO=1\r\nCORLETRA=14 ; amarelo\r\n[BRAILLE]\r\nMODO=1\r\n[PINORAMA]\r\nVELOCIDADE=$C8\r\n"


def test(site, source_dir):
    folder = tempfile.mkdtemp(prefix="pinorama-settings-")
    ini = os.path.join(folder, "QUORVA.INI")
    with open(ini, "wb") as out:
        out.write(SETTINGS)
    try:
        with game_page(site) as browser:
            browser.driver.find_element("id", "inifile").send_keys(ini)
            shown = browser.wait_for("the form showing the file", lambda: browser.js(
                "const v = (id) => document.getElementById(id).value;"
                "return v('CORLETRA') === '14' ? [v('CORFUNDO'), v('MODO'), v('VELOCIDADE'), v('VOLUMEFALA')] : null;"))
            check(shown == ["1", "1", "200", "100"], f"the form shows {shown}")
            kept = browser.js("return localStorage.getItem('pinorama:QUORVA.INI')")
            check(kept == SETTINGS.decode("latin-1"), f"the file was kept as {kept!r}")

            browser.start_game()
            browser.wait_for("the title", lambda: browser.rows()[0].rstrip() == "PINORAMA", timeout=20)
            classes = browser.js("return Array.from(document.querySelectorAll('#screen .row span'),"
                                 " s => s.className);")
            check(set(classes) == {"f14 b1"}, f"the rows' colours: {sorted(set(classes))}")
            # At twice the speed the spans are stretched here, handed over as
            # samples: about half as many as the span has.
            browser.wait_for("the menu", lambda: browser.rows()[0].rstrip() == "1", timeout=40)
            stretched = [s for s in browser.sounds() if s["rate"] == 22050 and s["frames"] < 1000000]
            check(len(stretched) == 4 and abs(stretched[0]["frames"] - 22500) < 200,
                  f"the title at 200 %: {[s['frames'] for s in stretched]}")

            for dot in ("f", "d", "j"):
                browser.key_event("keyDown", dot)
            for dot in ("j", "d", "f"):
                browser.key_event("keyUp", dot)
            browser.press("Enter")
            code, _ = browser.wait_for("the ended page", browser.ended, timeout=20)
            check(code == 0, f"exit code {code}")
    finally:
        os.remove(ini)
        os.rmdir(folder)


if __name__ == "__main__":
    run(test)
