#!/usr/bin/env python3
"""Seventy keys typed while the title is spoken overflow the 64-byte key
queue: the 64 that fit are taken at the menu, and the keys lost are heard
as one short default beep (1000 Hz, 120 ms, at the tones' volume), which
nothing cuts short; then the game goes on as the player types again."""
from web_session import check, game_page, run

BEEP_RATE = 22050
BEEP_FRAMES = BEEP_RATE * 120 // 1000


def beeps(sounds):
    return [s for s in sounds if s["rate"] == BEEP_RATE and s["frames"] == BEEP_FRAMES]


def test(site, source_dir):
    with game_page(site) as browser:
        # Tones at 40 %: the beep is a tone, so it is heard at that volume.
        browser.set_setting("VOLUMESONS", "40")
        browser.start_game()
        browser.wait_for("the title", lambda: browser.rows()[0].rstrip() == "PINORAMA")
        browser.type_text("x" * 70)
        check(browser.rows()[0].rstrip() == "PINORAMA",
              "the title was over before the keys were typed: nothing was typed ahead")

        browser.wait_for("the 64 keys that fit, at the menu",
                         lambda: browser.rows()[0].rstrip() == "1" + "x" * 64, timeout=40)
        beep = browser.wait_for("the beep", lambda: beeps(browser.sounds()), timeout=10)[0]
        check(beep["channels"] == 1 and not beep["loop"], f"the beep was played as {beep}")
        check(abs(beep["gain"] - 0.4) < 1e-6, f"the beep's gain is {beep['gain']}, not the tones' 0.4")
        # 1000 Hz for 120 ms crosses zero some 240 times; at half the full scale.
        check(230 <= beep["crossings"] <= 250, f"the beep crosses zero {beep['crossings']} times")
        check(0.45 <= beep["peak"] <= 0.55, f"the beep's peak is {beep['peak']}")

        # The beep is heard over the speech (the menu's digit is said as it
        # sounds): neither cuts the other short.
        typed_ahead = len(browser.sounds())

        # The player types again: the menu's line (an invalid option, said),
        # the menu once more, and Enter starts the game.
        browser.press("Enter")
        browser.wait_for("the invalid option", lambda: browser.rows()[0].startswith("OP"))
        browser.wait_for("the menu again", lambda: browser.rows()[0].rstrip() == "1", timeout=40)
        browser.press("Enter")
        browser.wait_for("the game", lambda: "LANCE" in browser.rows()[0] or "FASE" in browser.rows()[0])

        heard = beeps(browser.sounds())
        check(len(heard) == 1, f"{len(heard)} beeps for one burst of lost keys")
        cut = [sound for sound in browser.sounds()[:typed_ahead] if sound["stoppedAt"] is not None]
        check(not cut, f"sounds cut short around the beep: {cut}")
        check(browser.failure() is None, f"a failure: {browser.failure()}")


if __name__ == "__main__":
    run(test)
