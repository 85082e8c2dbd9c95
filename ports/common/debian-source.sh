#!/usr/bin/env bash
# Fetches Debian source packages of one suite with apt-get source and unpacks each, Debian's
# patches applied, into a folder named for the package. apt runs with a state of its own (a
# sources list holding one deb-src line for the system's archive and the suite, lists and cache
# inside the folder), so the system's apt configuration stays as it was. apt checks every file
# against the suite's signed index.
set -euo pipefail

usage() {
  echo "usage: ports/common/debian-source.sh SUITE DIR PACKAGE=VERSION...  unpack each into DIR/PACKAGE"
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  -* | "") usage >&2; exit 2 ;;
esac
[ $# -ge 3 ] || { usage >&2; exit 2; }
suite=$1
dir=$(realpath -m "$2")
shift 2

here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
"$root/tools/deps.sh" dpkg-dev debian-archive-keyring >&2
fail() { echo "debian-source: $*" >&2; exit 1; }

# The archive the system's own sources name first; every suite's keys are in Debian's keyring.
uri=$("$here/apt-archive.sh") || exit 1
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || fail "cannot read $keyring (package debian-archive-keyring)"

state=$dir/apt
rm -rf "$state"
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources.list.d"
: > "$state/status"
echo "deb-src [signed-by=$keyring] $uri $suite main" > "$state/sources.list"
apt_opts=(-q -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status"
  -o Dir::Cache="$state/cache" -o Dir::Etc::SourceList="$state/sources.list"
  -o Dir::Etc::SourceParts="$state/sources.list.d")
if [ "$(id -u)" -eq 0 ]; then
  # apt's download user cannot reach a folder in root's home; it would fall back to root anyway.
  apt_opts+=(-o APT::Sandbox::User=root)
fi
echo "debian-source: fetching $* from $uri $suite" >&2
apt-get "${apt_opts[@]}" update >&2
(cd "$dir" && apt-get "${apt_opts[@]}" source --download-only "$@" >&2) ||
  fail "$suite does not serve $*"
for wanted in "$@"; do
  package=${wanted%%=*} version=${wanted#*=}
  rm -rf "${dir:?}/$package"
  # The .dsc's own signature needs the uploader's key, which is not here: apt has already
  # checked every file's hash against the signed index.
  dpkg-source --no-check -x "$dir/${package}_${version}.dsc" "$dir/$package" >&2
done
rm -rf "$state"
