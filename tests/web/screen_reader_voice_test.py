#!/usr/bin/env python3
"""The phrases through the player's screen reader (VOZ=LEITOR, chosen in
the settings form): each phrase's words are added to the page's one live
region, which is empty when the page loads; the game screen is in no live
region; nothing is played from the speech, only tones.  The setting is
kept and read back by the game's reading of the settings.  The title and
the menu's "1" are said as text; "x" Enter is an invalid option (accented
words) and the title said again, announced again; Enter starts a game,
which says its phase and throw; a throw to the left sounds its tone."""
from web_session import check, game_page, run

TITLE = ["Pinorama.", "Tecle enter para iniciar.", "F1: ajuda.", "um"]
LIVE = "[aria-live], [role=alert], [role=status], [role=log], [role=marquee], [role=timer], output"


def said(browser):
    """The texts the live region holds, oldest first."""
    return browser.js("return Array.from(document.getElementById('voice').children, p => p.textContent);")


def live_tree_texts(browser):
    """The accessibility tree's live regions, each as the texts inside it."""
    nodes = [n for n in browser.cdp("Accessibility.getFullAXTree")["nodes"] if not n.get("ignored")]
    children = {}
    for node in nodes:
        children.setdefault(node.get("parentId"), []).append(node)

    def texts(node):
        if node.get("role", {}).get("value") == "StaticText":
            return [node.get("name", {}).get("value", "")]
        return [t for child in children.get(node["nodeId"], []) for t in texts(child)]

    return [texts(node) for node in nodes
            if any(p["name"] == "live" and p["value"].get("value") != "off"
                   for p in node.get("properties", []))]


def test(site, source_dir):
    with game_page(site) as browser:
        check(browser.js("const v = document.getElementById('voice');"
                         "return v.getAttribute('aria-live') === 'polite' && v.childNodes.length === 0;"),
              "the live region is missing or holds something before the game speaks")
        label = browser.js("return document.querySelector('label[for=VOZ]').textContent;")
        check("VOZ" in label, f"the voice setting is labelled {label!r}")
        browser.set_setting("VOZ", "LEITOR")
        kept = browser.js("return localStorage.getItem('pinorama:QUORVA.INI')")
        check("[PINORAMA]" in kept and "\r\nVOZ=LEITOR\r\n" in kept, f"the settings kept: {kept!r}")
        # Read back by the game's own reading of the settings.
        browser.driver.refresh()
        browser.wait_for("the Jogar button", lambda: browser.js(
            "return !document.getElementById('play').disabled;"), timeout=60)
        shown = browser.js("return document.getElementById('VOZ').value;")
        check(shown == "LEITOR", f"the form shows VOZ={shown}")

        browser.start_game()
        browser.wait_for("the title and the menu's digit said", lambda: said(browser) == TITLE,
                         timeout=40)
        browser.wait_for("the menu", lambda: browser.rows()[0].rstrip() == "1" and browser.caret_shown())

        # Only the phrases' region and the failure box (hidden, empty) are
        # live; the screen's rows are in neither.
        regions = browser.js("return Array.from(document.querySelectorAll(arguments[0]),"
                             " e => [e.id, e.closest('[hidden]') !== null, e.textContent]);", LIVE)
        check(sorted(regions) == [["failure", True, ""], ["voice", False, "".join(TITLE)]],
              f"the live elements: {regions}")
        check(browser.js("return document.getElementById('screen').closest(arguments[0]) === null &&"
                         " document.getElementById('screen').querySelector(arguments[0]) === null;", LIVE),
              "the screen is inside a live region")
        live = live_tree_texts(browser)
        check(live == [TITLE], f"the live regions of the accessibility tree: {live}")

        # An invalid option, then the title said again: each phrase is a
        # new addition, announced even where its words were said before.
        browser.press("x", "Enter")
        again = TITLE + ["Opção inválida."] + TITLE
        browser.wait_for("the title said again", lambda: said(browser) == again, timeout=40)
        browser.wait_for("the menu again", lambda: browser.rows()[0].rstrip() == "1" and browser.caret_shown())

        # A game: its phase and throw are said, a throw sounds its tone as
        # with the game's own voice, and the next throw is asked for.
        browser.press("Enter")
        browser.wait_for("the first throw", lambda: said(browser)[len(again):] ==
                         ["Primeira fase.", "Primeiro lance."] and browser.caret_shown(), timeout=20)
        browser.press("Left")
        browser.wait_for("the second throw", lambda: said(browser)[-1] == "Segundo lance.", timeout=20)
        check(browser.failure() is None, f"a failure: {browser.failure()}")

        # Nothing played from the speech: every sound is a tone (a phrase's
        # span is started with its length), and the throw's tone was heard.
        sounds = browser.sounds()
        spans = [s for s in sounds if s["duration"] is not None]
        check(not spans, f"speech was played: {spans}")
        check(sounds, "no tone was heard")

        browser.press("Pause", modifiers=2)
        code, _ = browser.wait_for("the ended page", browser.ended, timeout=10)
        check(code == 255, f"exit code {code}")


if __name__ == "__main__":
    run(test)
