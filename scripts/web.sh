#!/usr/bin/env bash
# Builds Pinorama for the browser and serves it on http://127.0.0.1:8000/
# (another port as the first argument); Ctrl+C stops the server.  The site
# is the folder build/web/site: any static web server can host it.
# Usage: scripts/web.sh [PORT] | scripts/web.sh --build-only
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" web
source "$top/scripts/web_build.sh"
build_web "$(speech_file "$top/build/speech")"
[[ "${1:-}" == --build-only ]] && exit 0
port=${1:-8000}
echo "Pinorama: http://127.0.0.1:$port/ (Ctrl+C to stop)"
# Serves .wasm as application/wasm, as WebAssembly's streaming start wants.
exec python3 -m http.server --bind 127.0.0.1 --directory "$top/build/web/site" "$port"
