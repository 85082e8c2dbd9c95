#!/usr/bin/env bash
# Checks the browser package: the zip's layout (index.html at its root, the game, the manifest,
# its icons, the service worker, the manual and every licence), game sites' rules for an upload
# (index.html at the root, at most 1,000 files, no path over 240 characters, every link in the
# same case as its file), that every link of the page, the manifest and the worker is relative
# and names a file in the zip, that the files are stamped as one release and the worker keeps
# every other file with its hash, and the page's weight, every file gzipped: what a first visit
# fetches before the first board (the page, what it links, and the wasm its script fetches), and
# the whole zip.
set -euo pipefail

# Ceilings at today's weight, so that nothing grows unseen; the goal, 200 KB before the first
# board and 300 KB in all, is met (docs/performance.md says where the weight goes).
first_limit_kb=192
limit_kb=295

usage() {
  cat <<USAGE
usage: ports/web/check.sh ZIP
  Checks bubblegrid-VERSION-web.zip and prints each file's size, raw and gzipped (gzip -9).
  Fails if what a first visit fetches before the first board (index.html, every file it links,
  and bubblegrid.wasm) weighs more than $first_limit_kb KB gzipped, or all files together more
  than $limit_kb KB.
USAGE
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  -* | "") usage >&2; exit 2 ;;
esac
[ $# -eq 1 ] || { usage >&2; exit 2; }
zip=$(realpath "$1")
stamp=$(dirname "$(realpath "$0")")/stamp.mjs
[ -f "$zip" ] || { echo "web-check: no $1" >&2; exit 1; }

failures=0
fail() { echo "web-check: FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
cd "$work"

# Game sites' rules, from the zip's own listing. Their servers may match names in any case, or
# only in the exact one: a link in another case than its file works on one and not the other.
entries=$(unzip -Z1 "$zip")
files=$(grep -v '/$' <<<"$entries" || true)
grep -qx 'index.html' <<<"$files" || fail "the zip has no index.html at its root"
count=$(grep -c . <<<"$files" || true)
[ "$count" -le 1000 ] || fail "the zip holds $count files: game sites take at most 1,000"
long=$(awk 'length($0) > 240' <<<"$entries")
[ -z "$long" ] || fail "paths over 240 characters: $(head -c 300 <<<"$long")"
same=$(tr '[:upper:]' '[:lower:]' <<<"$files" | LC_ALL=C sort | uniq -d)
[ -z "$same" ] || fail "files whose names differ only in case: $same"
# A link to a file of the zip, checked in exactly its case: `file` names the one that links.
check_case() {
  local file=$1 link=$2
  grep -qxF "$link" <<<"$files" && return
  local other
  other=$(grep -ixF "$link" <<<"$files" | head -1)
  if [ -n "$other" ]; then
    fail "$file links $link, but the file is $other"
  else
    fail "$file links $link, which is not in the zip"
  fi
}

version=$(basename "$zip" | sed -n 's/^bubblegrid-\(.*\)-web\.zip$/\1/p')
[ -n "$version" ] || fail "the zip's name is not bubblegrid-VERSION-web.zip"

expected="LICENSE.SDL2.txt LICENSE.SDL_mixer.txt LICENSE.sdl12-compat.txt LICENSE.txt
bubblegrid.js bubblegrid.wasm icon-32.png icon-192.png icon-512.png index.html
manifest.webmanifest manual.txt sw.js"
have=$(find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
want=$(echo $expected | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ')
[ "$have" = "$want" ] || fail "the zip holds [$have], not [$want]"
[ -z "$(find . -mindepth 1 -type d)" ] || fail "the zip has folders: everything sits at its root"

# Every link of the page: relative, and to a file that is there.
links=$( { grep -o '\(src\|href\)="[^"]*"' index.html | sed 's/^[a-z]*="\(.*\)"$/\1/'
  grep -o "script\.src = '[^'?]*" index.html | sed "s/.*'//"
  grep -o "register('[^']*'" index.html | sed "s/.*'\(.*\)'/\1/"; } | sort -u)
[ -n "$links" ] || fail "index.html links nothing"
for link in $links; do
  case "$link" in
    /* | *://* | //*) fail "index.html links $link, which is not relative" ;;
    *) check_case index.html "$link" ;;
  esac
done
for name in bubblegrid.js manifest.webmanifest sw.js; do
  grep -qF "$name" <<<"$links" || fail "index.html does not link $name"
done

# The page's own icon is fetched on every first visit: a small one, not an install icon.
favicon=$(grep -o '<link rel="icon" href="[^"]*"' index.html | sed 's/.*href="\(.*\)"/\1/')
if [ -n "$favicon" ] && [ -f "$favicon" ]; then
  size=$(od -An -tu1 -j16 -N8 "$favicon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  [ "$size" -le 64 ] || fail "the page's icon $favicon is $size px wide: a first visit fetches it"
fi

# The manifest: what an install needs, relative, its icons there at their sizes.
node - manifest.webmanifest "$version" <<'JS' || fail "the manifest is not as an install needs it"
const fs = require('fs');
const [file, version] = process.argv.slice(2);
const m = JSON.parse(fs.readFileSync(file, 'utf8'));
const problems = [];
for (const key of ['name', 'short_name', 'start_url', 'display', 'orientation', 'theme_color', 'icons']) {
  if (!m[key]) problems.push(`no ${key}`);
}
if (/^\/|:\/\//.test(m.start_url || '')) problems.push(`start_url ${m.start_url} is not relative`);
if (!['standalone', 'fullscreen'].includes(m.display)) problems.push(`display ${m.display}`);
if (!/^landscape/.test(m.orientation || '')) problems.push(`orientation ${m.orientation}`);
if (m.version !== version) problems.push(`version ${m.version}, the zip's is ${version}`);
for (const size of [192, 512]) {
  const icon = (m.icons || []).find((i) => i.sizes === `${size}x${size}`);
  if (!icon) { problems.push(`no ${size} px icon`); continue; }
  if (/^\/|:\/\//.test(icon.src) || !fs.existsSync(icon.src)) { problems.push(`icon ${icon.src}`); continue; }
  const png = fs.readFileSync(icon.src);
  if (png.readUInt32BE(16) !== size || png.readUInt32BE(20) !== size) problems.push(`${icon.src} is not ${size} px`);
}
if (problems.length) { console.error(problems.join('\n')); process.exit(1); }
JS

# One release throughout: the page, its code, its wasm and the worker, which keeps every other
# file with its hash, by its name as the file has it.
node "$stamp" --check . || fail "the files are not stamped as one release"
kept=$(node -e "const m = require('fs').readFileSync('sw.js', 'utf8').match(/^const kFiles = (.*);\$/m);
  if (m) for (const name of Object.keys(JSON.parse(m[1]))) console.log(name);" || true)
[ -n "$kept" ] || fail "sw.js has no list of the files it keeps (const kFiles = {...})"
for name in $kept; do
  check_case sw.js "$name"
done
for icon in $(node -e "for (const i of JSON.parse(require('fs').readFileSync(process.argv[1], 'utf8')).icons || []) console.log(i.src)" manifest.webmanifest); do
  check_case manifest.webmanifest "$icon"
done

# The weight. Before the first board a first visit fetches the page, everything it links (its
# script, the manifest, the small icon) and the wasm that the script fetches; the worker is asked
# for after the first board, and the manifest's own icons are fetched to install.
first="index.html bubblegrid.wasm $(grep -vxF sw.js <<<"$links")"
total_raw=0
total_gz=0
first_gz=0
printf '%-26s %10s %10s\n' file bytes gzipped
for file in $expected; do
  raw=$(stat -c %s "$file")
  gz=$(gzip -9 -c "$file" | wc -c)
  total_raw=$((total_raw + raw))
  total_gz=$((total_gz + gz))
  mark=
  if printf '%s\n' $first | grep -qxF "$file"; then
    first_gz=$((first_gz + gz))
    mark=' (before the first board)'
  fi
  printf '%-26s %10d %10d%s\n' "$file" "$raw" "$gz" "$mark"
done
printf '%-26s %10s %10d  (%d KB gzipped, at most %d KB)\n' "before the first board" "" \
  "$first_gz" $(((first_gz + 1023) / 1024)) "$first_limit_kb"
printf '%-26s %10d %10d  (%d KB gzipped, at most %d KB)\n' all "$total_raw" "$total_gz" \
  $(((total_gz + 1023) / 1024)) "$limit_kb"
[ "$first_gz" -le $((first_limit_kb * 1024)) ] ||
  fail "a first visit fetches more than $first_limit_kb KB gzipped before the first board"
[ "$total_gz" -le $((limit_kb * 1024)) ] || fail "the page weighs more than $limit_kb KB gzipped"

if [ "$failures" -ne 0 ]; then
  echo "web-check: $failures check(s) failed for $(basename "$zip")" >&2
  exit 1
fi
echo "web-check: $(basename "$zip") is whole"
