#!/usr/bin/env bash
# Fetches Debian 13's source package of sdl12-compat, the SDL 1.2 library on top of SDL 2 that
# today's distributions ship, and unpacks it with Debian's patches applied, through
# ports/common/debian-source.sh (a private apt state; the system's apt setup stays as it was). The
# desktop's test of it (ports/desktop/compat-sdl.sh), the PortMaster SDK and the browser SDK build
# what this unpacks.
set -euo pipefail

version=1.2.68-3

usage() {
  cat <<USAGE
usage: ports/common/sdl12-compat-source.sh DIR
  Unpacks the source of sdl12-compat $version from trixie into DIR/sdl12-compat and prints that
  folder.
  A folder unpacked by this same script is left as it is.
USAGE
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  -* | "") usage >&2; exit 2 ;;
esac
[ $# -eq 1 ] || { usage >&2; exit 2; }

here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
dir=$(realpath -m "$1")
. "$here/cache-lock.sh"
cache_lock "$dir" sdl12-compat-source
key="sdl12-compat $version
sdl12-compat-source.sh $(sha256sum "$0" | cut -d' ' -f1)
debian-source.sh $(sha256sum "$here/debian-source.sh" | cut -d' ' -f1)"
if [ -f "$dir/source.txt" ] && [ "$(cat "$dir/source.txt")" = "$key" ] && [ -d "$dir/sdl12-compat" ]; then
  echo "$dir/sdl12-compat"
  exit 0
fi
rm -rf "$dir/source.txt" "$dir/src" "$dir"/sdl12-compat_*
"$here/debian-source.sh" trixie "$dir" "sdl12-compat=$version"
echo "$key" > "$dir/source.txt"
echo "$dir/sdl12-compat"
