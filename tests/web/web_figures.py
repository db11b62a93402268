#!/usr/bin/env python3
"""The browser version's figures, printed: the bytes of a first visit as
served, "Jogar" to the first screen, a key to its tone scheduled, the CPU
of the whole browser while the game waits for a key, and the tab's memory.
Usage: web_figures.py SITE_FOLDER"""
import os
import statistics
import sys
import time

from web_session import RECORDER, Browser, SiteServer

# When "Jogar" was pressed, when the screen first showed text, and each
# key's time, for the figures.
TIMING = """
(function () {
  window.pinoramaTimes = { play: null, firstScreen: null, keys: [] };
  document.addEventListener('click', (event) => {
    if (event.target && event.target.id === 'play') window.pinoramaTimes.play = performance.now();
  }, true);
  document.addEventListener('keydown', (event) => window.pinoramaTimes.keys.push(
      [event.timeStamp, performance.now()]), true);
  new MutationObserver(() => {
    const times = window.pinoramaTimes;
    if (times.play !== null && times.firstScreen === null &&
        Array.from(document.querySelectorAll('#screen .row')).some((row) => row.textContent.trim())) {
      times.firstScreen = performance.now();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
})();
"""


def browser_processes(profile):
    """The /proc folders of every process of the browser with this profile,
    with their command lines."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                line = cmdline.read()
        except OSError:
            continue
        if profile.encode() in line:
            yield f"/proc/{pid}", line


def cpu_ticks(profile):
    """User and system ticks of every process of the browser with this profile."""
    total = 0
    for folder, _ in browser_processes(profile):
        try:
            with open(f"{folder}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            continue
    return total


def renderer_rss_kb(profile):
    """The resident memory of the page's renderer process."""
    best = 0
    for folder, line in browser_processes(profile):
        if b"--type=renderer" not in line:
            continue
        try:
            with open(f"{folder}/status") as status:
                for entry in status:
                    if entry.startswith("VmRSS:"):
                        best = max(best, int(entry.split()[1]))
        except OSError:
            continue
    return best


def main():
    site = sys.argv[1]
    server = SiteServer(site).start()
    starts = []
    try:
        with Browser() as browser:
            browser.before_load(RECORDER)
            browser.before_load(TIMING)
            browser.open_game(server.url)
            first_visit = server.bytes_sent
            files = {name: os.path.getsize(os.path.join(site, name)) for name in os.listdir(site)}
            print(f"First visit: {first_visit / 1e6:.2f} MB served, every file once "
                  f"(wasm {files['pinorama.wasm'] / 1e3:.0f} kB, js {files['pinorama.js'] / 1e3:.0f} kB, "
                  f"speech {files['ajj.opus'] / 1e3:.0f} kB, page {files['page.js'] / 1e3:.0f} kB)")

            for attempt in range(5):
                if attempt:
                    browser.driver.refresh()
                    browser.open_game(server.url)
                browser.start_game()
                times = browser.wait_for("the first screen", lambda: browser.js(
                    "const t = window.pinoramaTimes; return t.firstScreen !== null && t;"))
                starts.append(times["firstScreen"] - times["play"])
                print(f"  start {attempt + 1}: {starts[-1]:.1f} ms", file=sys.stderr)
            print(f"Jogar to the first screen: median {statistics.median(starts):.1f} ms, "
                  f"{min(starts):.1f} to {max(starts):.1f} ms over {len(starts)} starts")

            # Waiting at the menu once the title has been said.
            browser.wait_for("the menu", lambda: browser.rows()[0].rstrip() == "1", timeout=40)
            browser.wait_for("the caret", browser.caret_shown)
            time.sleep(1)
            browser.js("window.pinoramaWaits = 0; const input = window.pinoramaPage.input;"
                       "const wait = input.wait.bind(input);"
                       "input.wait = (ms) => { window.pinoramaWaits++; return wait(ms); };")
            before, started = cpu_ticks(browser.profile), time.monotonic()
            time.sleep(10)
            ticks, seconds = cpu_ticks(browser.profile) - before, time.monotonic() - started
            hz = os.sysconf("SC_CLK_TCK")
            wakes = browser.js("return window.pinoramaWaits;")
            print(f"Waiting 10 s for a key: the game woke {wakes} times; the whole browser used "
                  f"{100 * ticks / hz / seconds:.2f} % of a core")
            heap = browser.cdp("Runtime.getHeapUsage")
            print(f"Tab memory while waiting: renderer {renderer_rss_kb(browser.profile) / 1e3:.0f} MB resident, "
                  f"JavaScript heap {heap['usedSize'] / 1e6:.1f} MB used")

            # A key to its tone: throws, each key pressed when the game waits for it.
            browser.press("Enter")
            latencies, handled = [], []
            for _ in range(8):
                browser.wait_for("a throw's prompt", lambda: "LANCE" in browser.rows()[0] and browser.caret_shown(),
                                 timeout=40)
                count = len(browser.sounds())
                browser.press("Left")
                tone = browser.wait_for("the tone", lambda: [s for s in browser.sounds()[count:] if s["loop"]])
                key = browser.js("return window.pinoramaTimes.keys[window.pinoramaTimes.keys.length - 1];")
                latencies.append(tone[0]["at"] - key[0])
                handled.append(tone[0]["at"] - key[1])
            quantum = 128 / browser.js("return window.pinoramaPage.sound.context.sampleRate;") * 1000
            print(f"Key to its tone scheduled: median {statistics.median(latencies):.2f} ms, "
                  f"worst {max(latencies):.2f} ms over {len(latencies)} throws from the key event's "
                  f"time; from the page's handler median {statistics.median(handled):.2f} ms, worst "
                  f"{max(handled):.2f} ms (one render quantum: {quantum:.2f} ms)")
    finally:
        server.stop()


if __name__ == "__main__":
    main()
