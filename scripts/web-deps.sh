#!/usr/bin/env bash
# Builds the libraries the browser build links, for emscripten, from Debian's own source
# packages, into a cache outside the checkout. A second run only checks its stamps.
set -euo pipefail

cache=${SLOTS_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/slots-web}
prefix=$cache/prefix
src=$cache/src
apt=$cache/apt
jobs=${JOBS:-$(nproc)}
# The libraries below build side by side, each writing its log into build/ from the start.
mkdir -p "$cache/build" "$prefix/include" "$prefix/lib" "$src" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"

# Debian's emscripten runs on the machine's node; these two keep its loader and acorn working.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export NODE_OPTIONS=${NODE_OPTIONS:---no-experimental-fetch}

# Our own deb-src entry, kept out of the system's lists.
cat >"$apt/sources.list.d/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
aptopts=(-o "Dir::Etc::SourceParts=$apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)

fetched() { compgen -G "$src/$1-[0-9]*/" >/dev/null; }
source_dir() { compgen -G "$src/$1-[0-9]*/" | head -n 1; }

need_fetch=()
for pkg in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype sqlite3 libsodium; do
  fetched "$pkg" || need_fetch+=("$pkg")
done
if [ ${#need_fetch[@]} -gt 0 ]; then
  echo "fetching sources: ${need_fetch[*]}"
  apt-get -q "${aptopts[@]}" update >/dev/null
  (cd "$src" && apt-get -q "${aptopts[@]}" source "${need_fetch[@]}" >/dev/null)
fi

# Each library is built once; its stamp records the source it came from.
build_cmake() { # name srcdir [cmake options...]
  local name=$1 dir=$2; shift 2
  local stamp="$prefix/.built-$name"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$dir" ] && return 0
  echo "building $name"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$cache/build/$name.log" 2>&1 ||
    { tail -n 30 "$cache/build/$name.log"; return 1; }
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1 ||
    { tail -n 30 "$cache/build/$name.log"; return 1; }
  echo "$dir" >"$stamp"
}

build_sqlite() {
  local dir stamp="$prefix/.built-sqlite"
  dir=$(source_dir sqlite3)
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$dir" ] && return 0
  echo "building sqlite"
  mkdir -p "$cache/build/sqlite"
  # The amalgamation is generated on the host (it needs tclsh), then compiled for the page.
  (cd "$cache/build/sqlite" && "$dir/configure" >/dev/null && make -s sqlite3.c >/dev/null) >"$cache/build/sqlite.log" 2>&1 ||
    { tail -n 30 "$cache/build/sqlite.log"; return 1; }
  (cd "$cache/build/sqlite" &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") \
    >>"$cache/build/sqlite.log" 2>&1 || { tail -n 30 "$cache/build/sqlite.log"; return 1; }
  echo "$dir" >"$stamp"
}

build_sodium() {
  local dir stamp="$prefix/.built-sodium"
  dir=$(source_dir libsodium)
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$dir" ] && return 0
  echo "building libsodium"
  rm -rf "$cache/build/sodium" && cp -r "$dir" "$cache/build/sodium"
  # Debian's tree ships no configure script, and its autogen.sh downloads files.
  (cd "$cache/build/sodium" && autoreconf -fi &&
    emconfigure ./configure --prefix="$prefix" --disable-shared --enable-static --disable-asm \
      --disable-pie --disable-ssp --without-pthreads &&
    emmake make -j "$jobs" && emmake make install) >"$cache/build/sodium.log" 2>&1 ||
    { tail -n 30 "$cache/build/sodium.log"; return 1; }
  echo "$dir" >"$stamp"
}

# The host's nlohmann-json is header-only; its headers serve the page as they are.
mkdir -p "$prefix/include"
[ -d "$prefix/include/nlohmann" ] || cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
[ -d "$prefix/share/cmake/nlohmann_json" ] || cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# SQLite, libsodium and FreeType do not need SDL2: build them beside it.
pids=()
build_sqlite & pids+=($!)
build_sodium & pids+=($!)
(build_cmake freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON) & pids+=($!)
build_cmake sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF
for p in "${pids[@]}"; do wait "$p"; done

build_cmake sdl2-image "$(source_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON &
p1=$!
build_cmake sdl2-ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF &
p2=$!
build_cmake sdl2-mixer "$(source_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON &
p3=$!
wait $p1; wait $p2; wait $p3
echo "web libraries ready in $prefix"
