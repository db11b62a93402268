#!/usr/bin/env python3
"""After one visit the game starts with the network gone: the page
reloaded with its server stopped still plays.  A page whose program cannot
be loaded says so as text, in an alert a screen reader reads, never a
blank page."""
import os
import shutil
import tempfile

from web_session import Browser, SiteServer, check, run


def test(site, source_dir):
    server = SiteServer(site).start()
    with Browser() as browser:
        try:
            browser.open_game(server.url)
            browser.wait_for("the service worker in control", lambda: browser.js(
                "return !!navigator.serviceWorker.controller;"))
        finally:
            server.stop()
        browser.driver.refresh()
        browser.open_game(server.url)
        browser.start_game()
        browser.wait_for("the title, offline", lambda: browser.rows()[0].rstrip() == "PINORAMA", timeout=30)
        browser.wait_for("the menu, offline", lambda: browser.rows()[0].rstrip() == "1", timeout=40)
        browser.press("f", "Enter")
        code, _ = browser.wait_for("the ended page", browser.ended, timeout=20)
        check(code == 0, f"exit code {code}")

    # A site whose program is missing.
    broken = tempfile.mkdtemp(prefix="pinorama-broken-")
    try:
        for name in os.listdir(site):
            if name != "pinorama.wasm":
                shutil.copy(os.path.join(site, name), broken)
        server = SiteServer(broken).start()
        with Browser() as browser:
            browser.driver.get(server.url)
            text = browser.wait_for("the failure told", browser.failure, timeout=30)
            check("não pôde ser carregado" in text or "falhou" in text, f"the failure reads {text!r}")
            check(browser.js("return document.getElementById('failure').getAttribute('role')") == "alert",
                  "the failure is no alert")
            check(browser.js("return document.getElementById('play').disabled"), "Jogar can be pressed")
        server.stop()
    finally:
        shutil.rmtree(broken)


if __name__ == "__main__":
    run(test)
