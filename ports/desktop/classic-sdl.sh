#!/usr/bin/env bash
# Unpacks Debian's classic SDL 1.2.15 runtime (the library the handheld has) into a folder,
# without installing it, so the tests can run against it through LD_LIBRARY_PATH.
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ $# -ne 1 ]; then
  echo "usage: ports/desktop/classic-sdl.sh DIR  unpack libsdl1.2debian into DIR; prints its library folder"
  [ "${1:-}" = "--help" ]; exit
fi
dir=$(realpath -m "$1")
lib=$(find "$dir" -name 'libSDL-1.2.so.0' -printf '%h\n' 2>/dev/null | head -n 1 || true)
if [ -z "$lib" ]; then
  mkdir -p "$dir/debs"
  cd "$dir/debs"
  if ! apt-get download libsdl1.2debian libcaca0 >/dev/null 2>&1; then
    [ "$(id -u)" -eq 0 ] && apt-get update -qq
    apt-get download libsdl1.2debian libcaca0 >/dev/null
  fi
  for deb in *.deb; do dpkg -x "$deb" "$dir"; done
  lib=$(find "$dir" -name 'libSDL-1.2.so.0' -printf '%h\n' | head -n 1)
fi
echo "$lib"
