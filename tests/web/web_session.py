"""What the browser tests share: the site served on a free port of
127.0.0.1 by a server of our own (it counts the bytes it sends and can be
stopped and started again), and Debian's headless Chromium driven over the
DevTools protocol through chromedriver, with a new empty profile for each
session.  A test waits on what the page shows or plays, never on a fixed
time."""
import contextlib
import functools
import http.server
import os
import shutil
import socket
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils as selenium_utils

CHROMIUM = os.environ.get("PINORAMA_CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("PINORAMA_CHROMEDRIVER", "/usr/bin/chromedriver")


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class _Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        # As a plain static host: no caching headers of its own.
        super().end_headers()

    def copyfile(self, source, outputfile):
        data = source.read()
        self.server.bytes_sent += len(data)
        self.server.paths.append(self.path)
        outputfile.write(data)


class _Server(http.server.ThreadingHTTPServer):
    allow_reuse_address = True
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that stops reading (a page reloaded, a test ending) is
        # no failure of the site.
        pass


class SiteServer:
    """The site folder served over HTTP on 127.0.0.1."""

    def __init__(self, folder, port=0):
        self.folder = folder
        self.port = port
        self.httpd = None
        self.thread = None

    def start(self):
        handler = functools.partial(_Handler, directory=self.folder)
        self.httpd = _Server(("127.0.0.1", self.port), handler)
        self.httpd.bytes_sent = 0
        self.httpd.paths = []
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        return self

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"

    @property
    def bytes_sent(self):
        return self.httpd.bytes_sent if self.httpd else 0


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class LoopbackService(Service):
    """ChromeDriver reached at 127.0.0.1: Selenium asks for "localhost", which a
    machine with no /etc/hosts (a bare container or chroot) cannot resolve."""

    @property
    def service_url(self):
        return f"http://127.0.0.1:{self.port}"

    def is_connectable(self):
        return selenium_utils.is_connectable(self.port, "127.0.0.1")


class Browser:
    """Headless Chromium with a profile of its own, removed at the end."""

    def __init__(self, extra_arguments=()):
        self.profile = tempfile.mkdtemp(prefix="pinorama-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--autoplay-policy=no-user-gesture-required",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--no-first-run", "--disable-dev-shm-usage",
                         "--window-size=1280,900", f"--user-data-dir={self.profile}",
                         # ChromeDriver would reach the browser's DevTools port by the
                         # name localhost, as it reaches nothing else: a pipe needs no name.
                         "--remote-debugging-pipe", *extra_arguments):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=LoopbackService(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(60)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- The page ---------------------------------------------------------
    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def before_load(self, script):
        """Runs `script` in every new document before the page's own."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    def wait_for(self, what, condition, timeout=30.0, interval=0.05):
        """Calls condition() until it gives something true; returns it."""
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            last = condition()
            if last:
                return last
            time.sleep(interval)
        raise Failure(f"waited {timeout} s for {what}; last seen: {last!r}")

    def rows(self):
        """The game area's 25 rows as the page shows them."""
        return self.js("return Array.from(document.querySelectorAll('#screen .row'), r => r.textContent);")

    def screen_text(self):
        return "\n".join(row.rstrip() for row in self.rows())

    def wait_for_row(self, row, text, timeout=30.0):
        return self.wait_for(f"row {row} to read {text!r}",
                             lambda: (self.rows() + [""] * 25)[row].rstrip() == text and text, timeout)

    def caret_shown(self):
        return self.js("const c = document.getElementById('caret'); return c && !c.hidden;")

    # ---- Keys, as DevTools sends them (never a user gesture) -------------
    KEYS = {
        "Enter": ("Enter", "Enter", 13, "\r"), "Left": ("ArrowLeft", "ArrowLeft", 37, None),
        "Right": ("ArrowRight", "ArrowRight", 39, None), "Up": ("ArrowUp", "ArrowUp", 38, None),
        "Down": ("ArrowDown", "ArrowDown", 40, None), "F1": ("F1", "F1", 112, None),
        "F11": ("F11", "F11", 122, None), "F12": ("F12", "F12", 123, None),
        "Escape": ("Escape", "Escape", 27, None), "Tab": ("Tab", "Tab", 9, None),
        "Backspace": ("Backspace", "Backspace", 8, None), "Space": ("Space", " ", 32, " "),
        "Pause": ("Pause", "Pause", 19, None),
    }

    def key_event(self, kind, name, modifiers=0):
        """One key going down or up; name is a key of KEYS or a letter."""
        if name in self.KEYS:
            code, key, keycode, text = self.KEYS[name]
        else:
            letter = name
            code = "Key" + letter.upper() if letter.isascii() and letter.isalpha() else ""
            key, keycode, text = letter, ord(letter.upper()) if letter.isascii() else 0, letter
        params = {"type": kind, "code": code, "key": key, "windowsVirtualKeyCode": keycode,
                  "nativeVirtualKeyCode": keycode, "modifiers": modifiers}
        if kind == "keyDown" and text is not None and not modifiers & 2:
            params["text"] = text
            params["unmodifiedText"] = text
        elif kind == "keyDown":
            params["type"] = "rawKeyDown"
        self.cdp("Input.dispatchKeyEvent", params)

    def press(self, *names, modifiers=0):
        for name in names:
            self.key_event("keyDown", name, modifiers)
            self.key_event("keyUp", name, modifiers)

    def type_text(self, text):
        for letter in text:
            self.press(letter)

    def click(self, selector):
        """A real mouse click (a user gesture) at the middle of an element."""
        box = self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                      "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                  "button": "left", "clickCount": 1})

    def open_game(self, url):
        self.driver.get(url)
        self.wait_for("the Jogar button", lambda: self.js(
            "return !document.getElementById('play').disabled;"), timeout=60)

    def start_game(self):
        self.click("#play")
        self.wait_for("the game area", lambda: self.js(
            "return !document.getElementById('game-area').hidden;"))

    def ended(self):
        return self.js("return document.getElementById('ended').hidden ? null : "
                       "[window.pinoramaExitCode, document.getElementById('ended-text').textContent];")

    # ---- The page's parts ---------------------------------------------------
    def set_setting(self, name, value):
        """Sets a field of the settings form as a player would leave it."""
        self.js("const f = document.getElementById(arguments[0]);"
                "if (f.type === 'checkbox') f.checked = arguments[1]; else f.value = arguments[1];"
                "f.dispatchEvent(new Event('change', {bubbles: true}));", name, value)

    def downloaded_results(self):
        """The bytes behind the page's result.txt link, or None without it."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const p = document.querySelector('#ended .results');"
            "const link = document.querySelector('#ended .results a');"
            "if (!p || p.hidden) { done(null); return; }"
            "fetch(link.href).then(r => r.arrayBuffer()).then(b => done(Array.from(new Uint8Array(b))));")

    def sounds(self):
        return self.js("return window.pinoramaSounds;")

    def failure(self):
        return self.js("const f = document.getElementById('failure'); return f.hidden ? null : f.textContent;")


@contextlib.contextmanager
def game_page(site, *scripts):
    """The site served and opened in a new browser, with the sound recorder
    and each of `scripts` run in every page before its own, once "Jogar"
    can be pressed."""
    server = SiteServer(site).start()
    try:
        with Browser() as browser:
            browser.before_load(RECORDER)
            for script in scripts:
                browser.before_load(script)
            browser.open_game(server.url)
            yield browser
    finally:
        server.stop()


RECORDER = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sound_record.js")).read()
SPEECH_RATE = 22050


def phrase_spans(source_dir):
    """Every phrase's span of the speech file, from speech/phrases.h."""
    import re
    text = open(os.path.join(source_dir, "speech", "phrases.h")).read()
    return {name: (int(start), int(end)) for name, start, end in
            re.findall(r'Phrase \w+\{"(\w+)", "(\d+)", "(\d+)"\}', text)}


def spans_heard(sounds, spans):
    """The phrases among the page's sounds played from the speech: by
    their offset and length, the names of the spans they are."""
    by_place = {(start, end): name for name, (start, end) in spans.items()}
    heard = []
    for sound in sounds:
        if sound["duration"] is None or sound["frames"] < 1000000:
            continue
        start = round(sound["offset"] * SPEECH_RATE)
        end = round((sound["offset"] + sound["duration"]) * SPEECH_RATE)
        heard.append(by_place.get((start, end), f"{start}..{end}"))
    return heard


def tones(sounds):
    """The sounds played from tone images: (frames, rate, loop)."""
    return [(s["frames"], s["rate"], s["loop"]) for s in sounds if s["frames"] < 1000000]


def run(test):
    """Runs test(site, source_dir, *more) with the site folder, the source
    folder and what else the command line gives; prints PASS, or FAIL and
    exits 1."""
    import sys
    import traceback
    import inspect
    site, source_dir = sys.argv[1], sys.argv[2]
    # The speech file, to the tests that take it.
    more = sys.argv[3:len(inspect.signature(test).parameters) + 1]
    try:
        test(site, source_dir, *more)
    except Exception:
        traceback.print_exc()
        print("FAIL")
        sys.exit(1)
    print("PASS")


def play_left_game(browser):
    """From the title: Enter, then a hundred throws to the left, until the
    save prompt.  Keys go ahead of the game, as a player who knows it types
    (with INTERROMPER=S each cuts what is being said), a quarter of a second
    apart: far from filling the key queue.  A key lost on a busy machine is
    made up for: at the prompt an arrow only asks again."""
    import time
    browser.wait_for("the menu", lambda: browser.rows()[0].rstrip() == "1", timeout=40)
    browser.press("Enter")
    browser.wait_for("the game", lambda: "LANCE" in browser.rows()[0] or "FASE" in browser.rows()[0])
    for _ in range(100):
        browser.press("Left")
        time.sleep(0.25)
    deadline = time.monotonic() + 120
    while browser.rows()[0].rstrip() != "QUER SALVAR SEUS DADOS?":
        check(time.monotonic() < deadline, f"no save prompt; the screen: {browser.rows()[:2]}")
        if "LANCE" in browser.rows()[0] and browser.caret_shown():
            browser.press("Left")
        time.sleep(0.5)


def record_bytes(name, score, stamps):
    """The record result.txt holds for a save at one of the stamps, each
    (day, month, year, hour, minute)."""
    return [("%d//%d//%d//\r\n%d//%d//\r\n%s//%d//\r\n" % (*stamp, name, score)).encode("cp1252")
            for stamp in stamps]


def now_stamp():
    import datetime
    now = datetime.datetime.now()
    return (now.day, now.month, now.year, now.hour, now.minute)
