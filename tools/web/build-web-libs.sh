#!/usr/bin/env bash
# Builds the C libraries the browser build links, from Debian's source packages, once, into a
# prefix kept outside the build folder: SDL2 (window, input, audio, GL context) and OpenSSL's
# libcrypto (the save file's encryption). Nothing is taken from outside Debian.
# Usage: tools/web/build-web-libs.sh PREFIX   (quick no-op when PREFIX is complete)
set -euo pipefail
prefix=${1:?usage: build-web-libs.sh PREFIX}
jobs=${JOBS:-4}
mkdir -p "$prefix"

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

# Downloads and unpacks the newest source of PACKAGE that the mirror still serves into DIR/src.
fetch_source() {
  local package=$1 dir=$2 version
  if [ -z "$(apt-cache showsrc "$package" 2>/dev/null | grep '^Version:')" ]; then
    local list=/etc/apt/sources.list.d/mekkanaut-deb-src.sources
    if [ ! -f "$list" ]; then
      echo "Adding source entries for the configured Debian mirrors ($list)"
      sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources |
        sed 's/^Types:.*/Types: deb-src/' | $sudo tee "$list" >/dev/null
    fi
    $sudo apt-get update -q >/dev/null
  fi
  # An index may name a version whose files the mirror no longer has: try the next one.
  for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
    rm -rf "${dir:?}"/*
    if (cd "$dir" && apt-get source -q --download-only "$package=$version" >/dev/null 2>&1); then
      (cd "$dir" && dpkg-source --no-check -x ./*.dsc src >/dev/null)
      echo "$version"
      return 0
    fi
  done
  echo "no source package of $package could be downloaded" >&2
  return 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -f "$prefix/.sdl2-built" ]; then
  mkdir -p "$work/sdl2"
  version=$(fetch_source libsdl2 "$work/sdl2")
  echo "Building SDL2 $version for the web into $prefix (once; about 5 minutes)"
  emcmake cmake -S "$work/sdl2/src" -B "$work/sdl2/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >"$work/sdl2.log" 2>&1 &&
    cmake --build "$work/sdl2/build" -j "$jobs" >>"$work/sdl2.log" 2>&1 &&
    cmake --install "$work/sdl2/build" >>"$work/sdl2.log" 2>&1 || { tail -40 "$work/sdl2.log"; exit 1; }
  echo "$version" >"$prefix/.sdl2-built"
fi

if [ ! -f "$prefix/.openssl-built" ]; then
  mkdir -p "$work/openssl"
  version=$(fetch_source openssl "$work/openssl")
  echo "Building OpenSSL $version (libcrypto) for the web into $prefix (once; about 5 minutes)"
  # Plain C, one thread, no sockets or loadable modules: what a wasm module without threads has.
  (cd "$work/openssl/src" &&
    ./Configure linux-generic32 no-asm no-threads no-shared no-pic no-dso no-engine no-sock no-tests \
      no-ui-console no-afalgeng no-async -DOPENSSL_NO_SECURE_MEMORY \
      CC=emcc AR=emar RANLIB=emranlib --prefix="$prefix" --libdir=lib &&
    make -j "$jobs" build_generated libcrypto.a &&
    mkdir -p "$prefix/include/openssl" "$prefix/lib" &&
    cp include/openssl/*.h "$prefix/include/openssl/" && cp libcrypto.a "$prefix/lib/") >"$work/openssl.log" 2>&1 ||
    { tail -40 "$work/openssl.log"; exit 1; }
  echo "$version" >"$prefix/.openssl-built"
fi
