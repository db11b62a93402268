#!/usr/bin/env python3
"""Makes the folder of static files that any web server can host: the page,
the program (pinorama.js and .wasm), the speech as Ogg Opus with the frame
count of the speech file it was made from, the icons, the web app manifest
and the service worker with the list of every file."""
import argparse
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys
import wave

SPEECH_RATE = 22050
# Speech from espeak-ng, mono: 32 kbit/s keeps every consonant clear.
SPEECH_BITRATE_KBPS = "32"


def make_speech(speech, opusenc, out):
    """ajj.opus and speech.json from the speech file: its frames are the
    spans' sample numbers, kept by time in the compressed copy."""
    with wave.open(str(speech), "rb") as source:
        if (source.getsampwidth(), source.getnchannels(), source.getframerate()) != (2, 1, SPEECH_RATE):
            sys.exit(f"{speech}: not 16-bit mono {SPEECH_RATE} Hz PCM")
        frames = source.getnframes()
    subprocess.run([opusenc, "--quiet", "--bitrate", SPEECH_BITRATE_KBPS, "--comp", "10",
                    str(speech), str(out / "ajj.opus")], check=True)
    (out / "speech.json").write_text(json.dumps({"file": "ajj.opus", "rate": SPEECH_RATE,
                                                  "frames": frames}) + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--program", required=True, type=pathlib.Path)
    parser.add_argument("--icon", required=True, type=pathlib.Path)
    parser.add_argument("--speech", type=pathlib.Path)
    parser.add_argument("--opusenc")
    parser.add_argument("--rsvg-convert")
    args = parser.parse_args()

    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    for name in ("index.html", "page.js", "style.css"):
        shutil.copyfile(args.page / name, out / name)
    shutil.copyfile(args.program, out / "pinorama.js")
    shutil.copyfile(args.program.with_suffix(".wasm"), out / "pinorama.wasm")
    shutil.copyfile(args.icon, out / "pinorama.svg")

    manifest = json.loads((args.page / "manifest.webmanifest").read_text())
    icons = [icon for icon in manifest["icons"] if icon["type"] == "image/svg+xml"]
    if args.rsvg_convert:
        for size in (192, 512):
            png = f"pinorama-{size}.png"
            subprocess.run([args.rsvg_convert, "-w", str(size), "-h", str(size), "-o", str(out / png),
                            str(args.icon)], check=True)
            icons.append({"src": png, "sizes": f"{size}x{size}", "type": "image/png"})
    manifest["icons"] = icons
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2, ensure_ascii=False) + "\n")

    if args.speech:
        make_speech(args.speech, args.opusenc, out)

    files = sorted(path.name for path in out.iterdir())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    worker = (args.page / "sw.js").read_text()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    (out / "sw.js").write_text(worker)


if __name__ == "__main__":
    main()
