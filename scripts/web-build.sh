#!/usr/bin/env bash
# Builds the game for the browser into BUILD_DIR/web (index.html, .js, .wasm, .data).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
# Debian's emscripten on the machine's node: its acorn, and no fetch of the .wasm by path.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export NODE_OPTIONS=${NODE_OPTIONS:---no-experimental-fetch}
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}"
# The page reads its settings beside it (the account server's address); none set: in the page.
[ -f "$dir/web/settings.json" ] || echo '{}' >"$dir/web/settings.json"
# Served compressed: the brotli and gzip copies are made once here, not per request.
node scripts/precompress-web.mjs "$dir/web"
ls -l "$dir/web"
