#!/usr/bin/env bash
# Builds Debian 13's sdl12-compat 1.2.68 (the SDL 1.2 library of today's distributions, of the
# browser build and of the PortMaster port) from its source package against the system's SDL 2,
# without installing it, so the tests can run against it through LD_LIBRARY_PATH.
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ $# -gt 1 ]; then
  echo "usage: ports/desktop/compat-sdl.sh [DIR]  build sdl12-compat 1.2.68 into DIR, default"
  echo "  \${XDG_CACHE_HOME:-\$HOME/.cache}/bubblegrid/sdl12-compat; prints its library folder"
  [ "${1:-}" = "--help" ]; exit
fi
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
"$root/tools/deps.sh" cmake gcc libsdl2-dev >&2

dir=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/sdl12-compat}")
. "$root/ports/common/cache-lock.sh"
cache_lock "$dir" compat-sdl
key="sdl12-compat $(sed -n 's/^version=//p' "$root/ports/common/sdl12-compat-source.sh")
sdl12-compat-source.sh $(sha256sum "$root/ports/common/sdl12-compat-source.sh" | cut -d' ' -f1)
libsdl2-dev $(dpkg-query -W -f='${Version}' libsdl2-dev)
compat-sdl.sh $(sha256sum "$0" | cut -d' ' -f1)"
if [ -f "$dir/lib/built.txt" ] && [ "$(cat "$dir/lib/built.txt")" = "$key" ]; then
  echo "$dir/lib"
  exit 0
fi
src=$("$root/ports/common/sdl12-compat-source.sh" "$dir/source")
echo "compat-sdl: building $(head -n 1 "$dir/source/source.txt") against SDL 2" \
  "$(dpkg-query -W -f='${Version}' libsdl2-dev)" >&2
rm -rf "$dir/build" "$dir/lib"
cmake -S "$src" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSDL12TESTS=OFF \
  -DSDL12DEVEL=OFF >&2
cmake --build "$dir/build" -j "${JOBS:-$(nproc)}" >&2
mkdir -p "$dir/lib"
cp -P "$dir/build"/libSDL-1.2.so.* "$dir/lib/"
[ -e "$dir/lib/libSDL-1.2.so.0" ] || { echo "compat-sdl: no libSDL-1.2.so.0 was built" >&2; exit 1; }
rm -rf "$dir/build"
echo "$key" > "$dir/lib/built.txt"
echo "$dir/lib"
