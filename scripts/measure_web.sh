#!/usr/bin/env bash
# Prints the browser version's figures (tests/web/web_figures.py) for a
# site folder made by scripts/web.sh --build-only.
# Usage: scripts/measure_web.sh [SITE_FOLDER]  (default build/web/site)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exec /usr/bin/python3 "$top/tests/web/web_figures.py" "${1:-$top/build/web/site}"
