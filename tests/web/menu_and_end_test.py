#!/usr/bin/env python3
"""The title and the menu as the page's text, read by a screen reader as
rows of the game area (the accessibility tree), no live region but the
phrases' own, empty, the game area named and left with Tab; the title
spoken as its spans; the magnifier under the right button; "f" Enter:
the three exit tones, then the page says that the program ended; "Jogar
de novo" plays again, and Ctrl+Break ends that game at once."""
from web_session import check, game_page, phrase_spans, run, spans_heard, tones

TITLE = ["PINORAMA", "TECLE ENTER PARA INICIAR,", "SETA PARA CIMA: AJUDA"]


def accessible_texts(browser):
    """The accessibility tree's nodes: (role, name) of each."""
    tree = browser.cdp("Accessibility.getFullAXTree")["nodes"]
    return [(node.get("role", {}).get("value"), node.get("name", {}).get("value", ""))
            for node in tree if not node.get("ignored")]


def test(site, source_dir):
    spans = phrase_spans(source_dir)
    with game_page(site) as browser:
        browser.start_game()
        browser.wait_for("the title", lambda: browser.rows()[:3] == [t.ljust(80) for t in TITLE])
        check(all(not row.strip() for row in browser.rows()[3:]), "text below the title")

        # A screen reader's view: the game area by its name, the rows as text.
        nodes = accessible_texts(browser)
        check(("application", "Pinorama, o jogo: tela de texto") in nodes,
              f"no named application in the tree: {nodes[:20]}")
        texts = [name for role, name in nodes if role == "StaticText"]
        for line in TITLE:
            check(any(t.strip() == line for t in texts), f"the tree has no text {line!r}")
        # The one live region is the phrases' own, silent with the game's voice.
        check(browser.js("return Array.from(document.querySelectorAll('[aria-live], [role=alert]:not([hidden]),"
                         " [role=status], [role=log]'), e => e.id + ':' + e.textContent);") == ["voice:"],
              "a live region on the page, or text in the phrases' one")
        check(browser.js("return document.activeElement.id") == "game", "the game area has no focus")

        # The title's three phrases, then the menu's "1".
        browser.wait_for("the menu's digit", lambda: browser.rows()[0].rstrip() == "1", timeout=40)
        browser.wait_for("the caret", browser.caret_shown)
        heard = spans_heard(browser.sounds(), spans)
        check(heard == ["phrase_title_1", "phrase_title_2", "phrase_title_3", "phrase_digit_1"],
              f"the title was heard as {heard}")

        # The magnifier: the right button held shows part of the screen
        # twice as large (AMPLIF's default), released the plain screen.
        box = browser.js("const r = document.getElementById('game').getBoundingClientRect();"
                         "return [r.left + 10, r.top + 10];")
        browser.cdp("Input.dispatchMouseEvent", {"type": "mousePressed", "x": box[0], "y": box[1],
                                                 "button": "right", "buttons": 2, "clickCount": 1})
        transform = browser.wait_for("the magnified screen", lambda: browser.js(
            "return document.getElementById('screen').style.transform;"))
        check(transform.startswith("scale(2, 2)"), f"magnified as {transform}")
        browser.cdp("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": box[0], "y": box[1],
                                                 "button": "right", "buttons": 0, "clickCount": 1})
        browser.wait_for("the plain screen", lambda: browser.js(
            "return document.getElementById('screen').style.transform === '';"))

        # Tab leaves the game area (no keyboard trap); a click brings it back.
        browser.press("Tab")
        check(browser.js("return document.activeElement.id") != "game", "Tab stayed in the game")
        browser.click("#game")
        browser.wait_for("the focus back", lambda: browser.js("return document.activeElement.id") == "game")

        before = len(browser.sounds())
        browser.press("f", "Enter")
        code, text = browser.wait_for("the ended page", browser.ended, timeout=20)
        check(code == 0, f"exit code {code}")
        check("acabou" in text, f"the ended page says {text!r}")
        check(browser.js("return document.activeElement.id") == "ended-title",
              "the ended page's heading has no focus, so no screen reader reads it")
        check(browser.js("return document.title") == "Programa terminado", "the title is not the end's")
        exit_tones = tones(browser.sounds()[before:])
        check(len(exit_tones) == 3 and all(loop for _, _, loop in exit_tones),
              f"the exit tones: {exit_tones}")
        check(browser.failure() is None, f"a failure: {browser.failure()}")

        # Another game from the ended page: its title again; Ctrl+Break
        # ends it at once, while the title is spoken.
        browser.click("#again")
        browser.wait_for("the title again", lambda: browser.rows()[0].rstrip() == "PINORAMA", timeout=20)
        browser.press("Pause", modifiers=2)
        code, text = browser.wait_for("the ended page after Ctrl+Break", browser.ended, timeout=10)
        check(code == 255 and "Ctrl+Break" in text, f"Ctrl+Break ended with {code}: {text!r}")


if __name__ == "__main__":
    run(test)
