#!/usr/bin/env bash
# Checks the desktop release of one CMake build: its install tree, and with --deb its Debian
# package. Run by `make test-desktop`; see --help.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: ports/desktop/check.sh BUILD [--deb FILE]

Installs the built CMake tree BUILD into a temporary DESTDIR under the prefix /usr and checks:
  - the tree holds exactly the release's files, the executable in BUILD's CMAKE_INSTALL_BINDIR;
  - every relative link of the installed README.md and docs/ pages names a file and a heading
    installed beside it (tools/check-links.py), so none points into the source tree;
  - desktop-file-validate, appstreamcli validate and validate-tree, and man --warnings have
    nothing to say about the installed desktop entry, metainfo and manual page;
  - the installed game starts headless and ends with status 0 on SIGTERM and on SIGINT, which
    the game turns into a quit event (the console's menu program must be absent here).
With --deb FILE, the Debian package made from BUILD as well:
  - it depends on the SDL 1.2 and SDL_mixer 1.2 libraries;
  - its version is the project's, the changelog's and the metainfo's newest release;
  - it holds the same files as the install tree;
  - lintian reports no error and no warning.
EOF
}

build='' deb=''
while [ $# -gt 0 ]; do
  case $1 in
    --help) usage; exit 0 ;;
    --deb) deb=${2:?--deb needs a file}; shift 2 ;;
    -*) usage >&2; exit 2 ;;
    *) [ -z "$build" ] || { usage >&2; exit 2; }; build=$1; shift ;;
  esac
done
[ -n "$build" ] || { usage >&2; exit 2; }
[ -f "$build/CMakeCache.txt" ] || { echo "$build is not a configured CMake build" >&2; exit 2; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

export LC_ALL=C.UTF-8 MANWIDTH=80
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

# A checker passes only when it ends well and says nothing but its success line, if it has one.
quiet() {
  local what=$1 success=$2 out
  shift 2
  if out=$("$@" 2>&1) && [ "$out" = "$success" ]; then pass "$what"; else fail "$what"; echo "$out"; fi
}

# The tree: every file where it belongs, nothing else, no empty directory.
bindir=$(cache CMAKE_INSTALL_BINDIR)
app=io.github.bubblegrid
sort >"$tmp/expected" <<EOF
$bindir/bubblegrid
share/applications/$app.desktop
share/doc/bubblegrid/README.md
share/doc/bubblegrid/changelog.gz
share/doc/bubblegrid/copyright
share/doc/bubblegrid/docs/building.md
share/doc/bubblegrid/docs/desktop.md
share/doc/bubblegrid/docs/gp2x.md
share/doc/bubblegrid/docs/hacking.md
share/doc/bubblegrid/docs/intended.md
share/doc/bubblegrid/docs/linux.md
share/doc/bubblegrid/docs/opk.md
share/doc/bubblegrid/docs/performance.md
share/doc/bubblegrid/docs/portmaster.md
share/doc/bubblegrid/docs/screenshot.png
share/doc/bubblegrid/docs/web.md
share/doc/bubblegrid/docs/windows.md
share/icons/hicolor/128x128/apps/bubblegrid.png
share/icons/hicolor/32x32/apps/bubblegrid.png
share/icons/hicolor/48x48/apps/bubblegrid.png
share/icons/hicolor/64x64/apps/bubblegrid.png
share/man/man6/bubblegrid.6.gz
share/metainfo/$app.metainfo.xml
EOF
(cd "$root" && find . -mindepth 1 \( ! -type d -printf '%P\n' \) -o \( -empty -printf '%P/\n' \)) |
  sort >"$tmp/tree"
if [ "$(sed 's|^usr/||' "$tmp/tree")" = "$(cat "$tmp/expected")" ]; then
  pass "install tree under /usr ($bindir/bubblegrid)"
else
  fail "install tree (- missing, + stray):"
  sed 's|^usr/||' "$tmp/tree" | diff -u "$tmp/expected" - | grep '^[-+][^-+]' || true
fi

# The desktop entry names the installed command and icon; validate-tree follows the
# metainfo's launchable to the entry.
usr=$root/usr
desktop=$usr/share/applications/$app.desktop
if grep -qx 'Exec=bubblegrid' "$desktop" && grep -qx 'Icon=bubblegrid' "$desktop"; then
  pass "desktop entry runs bubblegrid with the bubblegrid icon"
else
  fail "desktop entry: Exec or Icon is not bubblegrid"
fi
metainfo=$usr/share/metainfo/$app.metainfo.xml
quiet "desktop-file-validate" "" desktop-file-validate "$desktop"
quiet "appstreamcli validate" "✔ Validation was successful." appstreamcli validate --no-net "$metainfo"
quiet "appstreamcli validate-tree" "✔ Validation was successful." appstreamcli validate-tree --no-net "$root"
manual() { man --warnings -l "$1" >/dev/null; }  # the warnings are on stderr
quiet "man --warnings" "" manual "$usr/share/man/man6/bubblegrid.6.gz"

# The installed README and pages link only to what is installed beside them.
docdir=$usr/share/doc/bubblegrid
if out=$("$(dirname "$0")/../../tools/check-links.py" --root "$docdir" "$docdir" 2>&1); then
  pass "links of the installed documentation: $out"
else
  fail "links of the installed documentation:"
  echo "$out"
fi

# The installed game, headless, ended by a signal. A background job of a script starts with
# SIGINT ignored, and the game leaves an ignored signal alone, so it gets both back at their
# defaults; it is sent the signal once the game has its handler in place.
menu=$(cache BUBBLEGRID_MENU_PROGRAM)
if [ -e "$menu" ]; then
  fail "the game would hand over to $menu, which exists here: cannot check its exit status"
else
  # The shell may reap the game as soon as it ends; until then it is a zombie.
  ended() { ! kill -0 "$pid" 2>/dev/null || [ "$(sed 's/.*) //' "/proc/$pid/stat" | cut -c1)" = Z ]; }
  for sig in TERM INT; do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy env --default-signal=INT,TERM \
      "$usr/$bindir/bubblegrid" </dev/null >"$tmp/game.out" 2>&1 &
    pid=$!
    bit=$((1 << ($(kill -l "$sig") - 1)))
    for _ in $(seq 100); do
      ! ended || break
      (( 16#$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status" 2>/dev/null || echo 0) & bit )) && break
      sleep 0.1
    done
    kill -s "$sig" "$pid" 2>/dev/null || true
    for _ in $(seq 100); do ended && break; sleep 0.1; done
    ended || kill -KILL "$pid"
    status=0
    wait "$pid" || status=$?
    if [ "$status" -eq 0 ]; then
      pass "installed game ends with status 0 on SIG$sig"
    else
      fail "installed game ended with status $status on SIG$sig$([ "$status" -ne 137 ] || echo ': killed, it did not end in 10 s')"
      cat "$tmp/game.out"
    fi
  done
fi

if [ -n "$deb" ]; then
  field() { dpkg-deb -f "$deb" "$1"; }
  depends=$(field Depends | tr ',|' '\n' | sed 's/^ *//; s/ .*//')
  if grep -qx 'libsdl1\.2.*' <<<"$depends" && grep -qx 'libsdl-mixer1\.2' <<<"$depends"; then
    pass "package depends on SDL 1.2 and SDL_mixer 1.2: $(field Depends)"
  else
    fail "package dependencies lack SDL 1.2 or SDL_mixer 1.2: $(field Depends)"
  fi

  version=$(cache CMAKE_PROJECT_VERSION)
  changelog=$(zcat "$usr/share/doc/bubblegrid/changelog.gz" | sed -n '1s/^bubblegrid (\([^)]*\)).*/\1/p')
  release=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
  if [ "$(field Version)" = "$version" ] && [ "$changelog" = "$version" ] && [ "$release" = "$version" ]; then
    pass "version $version in package, changelog and metainfo"
  else
    fail "versions differ: project $version, package $(field Version), changelog $changelog, metainfo $release"
  fi

  dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||; /\/$/d; /^$/d' | sort >"$tmp/deb"
  if diff <(grep -v '/$' "$tmp/tree") "$tmp/deb" >"$tmp/deb.diff"; then
    pass "package holds the install tree"
  else
    fail "package and install tree differ (< tree only, > package only):"
    grep '^[<>]' "$tmp/deb.diff"
  fi

  # Run as root, lintian says so on stderr; the tags are what counts. Its infos are shown too.
  if out=$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" 2>&1); then
    pass "lintian: no error or warning"
  else
    fail "lintian"
  fi
  grep -E '^[EWIPX]:' <<<"$out" || true
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "All release checks passed."
