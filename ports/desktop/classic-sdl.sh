#!/usr/bin/env bash
# Unpacks Debian's classic SDL 1.2.15 runtime (the library the handheld has) into a folder,
# without installing it, so the tests can run against it through LD_LIBRARY_PATH.
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ $# -ne 1 ]; then
  echo "usage: ports/desktop/classic-sdl.sh DIR  unpack libsdl1.2debian into DIR; prints its library folder"
  [ "${1:-}" = "--help" ]; exit
fi
here=$(dirname "$(realpath "$0")")
dir=$(realpath -m "$1")
. "$here/../common/cache-lock.sh"
cache_lock "$dir" classic-sdl
# unpacked.txt is written last: a run broken off before it is done again.
if [ ! -f "$dir/unpacked.txt" ]; then
  rm -rf "$dir/debs" "$dir/sdl"
  mkdir -p "$dir/debs"
  cd "$dir/debs"
  if ! apt-get download libsdl1.2debian libcaca0 >/dev/null 2>&1; then
    [ "$(id -u)" -eq 0 ] && apt-get update -qq
    apt-get download libsdl1.2debian libcaca0 >/dev/null
  fi
  for deb in *.deb; do dpkg -x "$deb" "$dir/sdl"; done
  find "$dir/sdl" -name 'libSDL-1.2.so.0' -printf '%h\n' | head -n 1 > "$dir/unpacked.txt"
fi
lib=$(cat "$dir/unpacked.txt")
[ -e "$lib/libSDL-1.2.so.0" ] || { echo "classic-sdl: no libSDL-1.2.so.0 in $dir" >&2; exit 1; }
echo "$lib"
