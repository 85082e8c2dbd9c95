#!/usr/bin/env bash
# Fetches Debian 13's source package of sdl12-compat, the SDL 1.2 library on top of SDL 2 that
# today's distributions ship, and unpacks it with Debian's patches applied. apt runs with a state
# of its own (a sources list holding one deb-src line for the system's archive and trixie, lists
# and cache inside the folder), so the system's apt configuration stays as it was. apt checks the
# files against trixie's signed index; the builds that use the source (tools/compat-sdl.sh) run
# on what this unpacks.
set -euo pipefail

version=1.2.68-3

usage() {
  cat <<USAGE
usage: tools/sdl12-compat-source.sh DIR
  Unpacks the source of sdl12-compat $version from trixie into DIR/src and prints that folder.
  A folder unpacked by this same script is left as it is.
USAGE
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  -* | "") usage >&2; exit 2 ;;
esac
[ $# -eq 1 ] || { usage >&2; exit 2; }

here=$(dirname "$(realpath "$0")")
"$here/deps.sh" dpkg-dev debian-archive-keyring >&2

dir=$(realpath -m "$1")
key="sdl12-compat $version
sdl12-compat-source.sh $(sha256sum "$0" | cut -d' ' -f1)"
if [ -f "$dir/source.txt" ] && [ "$(cat "$dir/source.txt")" = "$key" ] && [ -d "$dir/src" ]; then
  echo "$dir/src"
  exit 0
fi
say() { echo "sdl12-compat-source: $*" >&2; }
fail() { say "$*"; exit 1; }

# The archive the system's own sources name first; trixie's keys are in Debian's keyring.
uri=http://deb.debian.org/debian
sources=/etc/apt/sources.list.d/debian.sources
if [ -r "$sources" ]; then
  named=$(awk '$1 == "URIs:" { print $2; exit }' "$sources")
  uri=${named:-$uri}
fi
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || fail "cannot read $keyring (package debian-archive-keyring)"

rm -rf "$dir/apt" "$dir/src" "$dir/source.txt" "$dir"/sdl12-compat_*
state=$dir/apt
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources.list.d"
: > "$state/status"
echo "deb-src [signed-by=$keyring] $uri trixie main" > "$state/sources.list"
apt_opts=(-q -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status"
  -o Dir::Cache="$state/cache" -o Dir::Etc::SourceList="$state/sources.list"
  -o Dir::Etc::SourceParts="$state/sources.list.d")
if [ "$(id -u)" -eq 0 ]; then
  # apt's download user cannot reach a folder in root's home; it would fall back to root anyway.
  apt_opts+=(-o APT::Sandbox::User=root)
fi
say "fetching sdl12-compat $version from $uri trixie"
apt-get "${apt_opts[@]}" update >&2
(cd "$dir" && apt-get "${apt_opts[@]}" source --download-only "sdl12-compat=$version" >&2) ||
  fail "trixie does not serve sdl12-compat $version"
# The .dsc's own signature needs the uploader's key, which is not here: apt has already checked
# every file's hash against the signed index.
dpkg-source --no-check -x "$dir/sdl12-compat_$version.dsc" "$dir/src" >&2
rm -rf "$state"
echo "$key" > "$dir/source.txt"
echo "$dir/src"
