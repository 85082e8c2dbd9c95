#!/usr/bin/env bash
# Checks the Linux archive: one folder named as the archive, holding exactly the archive's files
# with their modes (only the launcher and the game run); a launcher that parses as POSIX sh with
# LF line endings; x86-64 ELF files whose libraries are bundled or on every desktop system, none
# needing a glibc newer than the ceiling (each file's newest GLIBC_ version, as every versioned
# symbol it takes says, and the symbols above the ceiling named); itch.io's manifest pointing at
# the launcher; a desktop entry, an icon and a manual; the game's and the libraries' licences.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/linux/check.sh [--glibc-ceiling V] [--tools READELF] ARCHIVE
  V        the newest glibc any file may need, default 2.17 (the oldest C library the archive
           is for: that of CentOS 7 and the distributions of its age)
  READELF  the readelf to use, default readelf
  ARCHIVE  bubblegrid-VERSION-linux-x86_64.tar.gz
Prints what it found; exits 1 if any check fails (cmake --build DIR --target linux-check).
USAGE
}
[ "${1:-}" = "--help" ] && { usage; exit 0; }
ceiling=2.17 readelf=readelf
while [ $# -gt 1 ]; do
  case $1 in
    --glibc-ceiling) ceiling=$2; shift 2 ;;
    --tools) readelf=$2; shift 2 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[ $# -eq 1 ] && [[ "$ceiling" =~ ^[0-9]+(\.[0-9]+)+$ ]] || { usage >&2; exit 2; }
archive=$1
failed=0
fail() { echo "linux-check: FAIL: $*"; failed=1; }
ok() { echo "linux-check: ok: $*"; }

name=$(basename "$archive" .tar.gz)
[[ "$name" =~ ^bubblegrid-[0-9]+\.[0-9]+\.[0-9]+-linux-x86_64$ ]] ||
  fail "$(basename "$archive") is not named bubblegrid-VERSION-linux-x86_64.tar.gz"
listing=$(tar -tvzf "$archive" 2>&1) || { fail "tar cannot read $archive: $listing"; exit 1; }

# Exactly these entries, with these modes.
expected=".itch.toml -rw-r--r--
bin/ drwxr-xr-x
bin/bubblegrid.x86_64 -rwxr-xr-x
bubblegrid -rwxr-xr-x
bubblegrid.png -rw-r--r--
io.github.bubblegrid.desktop -rw-r--r--
lib/ drwxr-xr-x
lib/libSDL-1.2.so.0 -rw-r--r--
lib/libSDL_mixer-1.2.so.0 -rw-r--r--
lib/sdl2/ drwxr-xr-x
lib/sdl2/libSDL2-2.0.so.0 -rw-r--r--
licenses/ drwxr-xr-x
licenses/SDL2.txt -rw-r--r--
licenses/SDL_mixer.txt -rw-r--r--
licenses/bubblegrid.txt -rw-r--r--
licenses/sdl12-compat.txt -rw-r--r--
manual.txt -rw-r--r--"
found=$(awk -v top="$name/" '{
    path = $6; for (i = 7; i <= NF; i++) path = path " " $i
    if (path == top) next
    if (index(path, top) == 1) print substr(path, length(top) + 1), $1
    else print "OUTSIDE:" path, $1
  }' <<<"$listing" | LC_ALL=C sort)
if [ "$found" = "$expected" ]; then
  ok "one folder, $name/, with exactly its $(wc -l <<<"$found") entries and their modes"
else
  fail "the archive does not hold what it must; expected and found:"
  diff <(echo "$expected") <(echo "$found") | sed -n 's/^[<>]/  &/p' || true
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
tar -xzf "$archive" -C "$dir"
data=$dir/$name

# The launcher: POSIX sh, LF only, and what it must do.
launcher=$data/bubblegrid
if [ -f "$launcher" ]; then
  bad=()
  sh -n "$launcher" 2>/dev/null || bad+=("sh -n: $(sh -n "$launcher" 2>&1 | head -n 1)")
  ! grep -q $'\r' "$launcher" || bad+=("carriage returns")
  [ "$(head -n 1 "$launcher")" = '#!/bin/sh' ] || bad+=("no #!/bin/sh line")
  for want in 'bin/bubblegrid\.x86_64' 'LD_LIBRARY_PATH' '--install' '--uninstall' 'lib/sdl2'; do
    grep -q -- "$want" "$launcher" || bad+=("no mention of $want")
  done
  [ ${#bad[@]} -eq 0 ] && ok "bubblegrid: POSIX sh, LF, starts bin/bubblegrid.x86_64 with lib/, --install and --uninstall" ||
    fail "bubblegrid: $(printf '%s; ' "${bad[@]}")"
fi

# itch.io's manifest: its play action runs the launcher, a path beside it.
itch=$data/.itch.toml
if [ -f "$itch" ]; then
  actions=$(grep -c '^\[\[actions\]\]$' "$itch" || true)
  path=$(sed -n 's/^path = "\(.*\)"$/\1/p' "$itch")
  if [ "$actions" = 1 ] && grep -qx 'name = "play"' "$itch" && [ "$path" = bubblegrid ] && [ -x "$data/$path" ]; then
    ok ".itch.toml: one action, play, running the launcher"
  else
    fail ".itch.toml: $actions actions, path '$path'"
  fi
fi

# The desktop entry, the icon and the manual.
entry=$data/io.github.bubblegrid.desktop
if [ -f "$entry" ]; then
  if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$entry" 2>&1) && ok "io.github.bubblegrid.desktop validates" ||
      fail "io.github.bubblegrid.desktop: $out"
  else
    echo "linux-check: skipped: desktop-file-validate (Debian's desktop-file-utils) is not installed"
  fi
fi
icon=$data/bubblegrid.png
if [ -f "$icon" ]; then
  [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] && ok "bubblegrid.png is a PNG" ||
    fail "bubblegrid.png is not a PNG"
fi
version=${name#bubblegrid-}
version=${version%-linux-x86_64}
if [ -f "$data/manual.txt" ]; then
  head -n 1 "$data/manual.txt" | grep -qx "bubblegrid $version" && ok "manual.txt is the manual of $version" ||
    fail "manual.txt does not open with 'bubblegrid $version'"
fi

. "$(dirname "$(realpath "$0")")/../common/glibc-needs.sh"

# The ELF files: x86-64, and each library they need bundled or one every desktop system has
# (glibc's, libgcc's, and X11's client library, which XWayland brings where X itself is gone).
# libstdc++ is linked in; SDL 2 is loaded at run time by sdl12-compat, the system's or lib/sdl2/'s.
system_libs=" libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1 libgcc_s.so.1 ld-linux-x86-64.so.2 libX11.so.6 "
floor=""
for elf in "$data/bin/bubblegrid.x86_64" "$data"/lib/*.so.* "$data"/lib/sdl2/*.so.*; do
  [ -f "$elf" ] || continue
  rel=${elf#"$data"/}
  if ! header=$("$readelf" -h "$elf" 2>/dev/null); then
    fail "$rel is not an ELF file"
    continue
  fi
  field() { awk -F: -v k="$1" '$1 ~ "^ *" k "$" { gsub(/^ +/, "", $2); print $2 }' <<<"$header"; }
  if [ "$(field Class)" != ELF64 ] || [[ "$(field Machine)" != *X86-64* ]]; then
    fail "$rel is $(field Class) $(field Machine), not ELF64 x86-64"
    continue
  fi
  missing=()
  for lib in $("$readelf" -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    [[ "$system_libs" == *" $lib "* ]] || [ -f "$data/lib/$lib" ] || missing+=("$lib")
  done
  # Only the game looks beside itself, and never in a folder of the machine that built it.
  paths=$("$readelf" -d "$elf" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p' | paste -sd ' ')
  want_paths=""
  [ "$rel" != bin/bubblegrid.x86_64 ] || want_paths='$ORIGIN/../lib'
  [ "$paths" = "$want_paths" ] || fail "$rel looks for libraries in '$paths', not '$want_paths'"
  glibc=$(glibc_of "$elf")
  if [ ${#missing[@]} -eq 0 ]; then
    ok "$rel: ELF64 x86-64, needs glibc ${glibc:-(none)}, every library it needs is bundled or the system's"
  else
    fail "$rel needs ${missing[*]}, neither bundled nor on every system"
  fi
  if [ -n "$glibc" ] && { [ -z "$floor" ] || [ "$(newest_version "$floor" "$glibc")" = "$glibc" ]; }; then
    floor=$glibc
  fi
  if [ -n "$glibc" ] && [ "$glibc" != "$ceiling" ] && [ "$(newest_version "$ceiling" "$glibc")" = "$glibc" ]; then
    symbols=$(glibc_above "$ceiling" "$elf")
    fail "$rel needs glibc $glibc, above the ceiling $ceiling: ${symbols:-a version reference without a symbol}"
  fi
done
if [ -n "$floor" ] && [ "$(newest_version "$ceiling" "$floor")" = "$ceiling" ]; then
  ok "no file needs a glibc above $ceiling: the archive's floor is $floor"
fi
if [ -f "$data/lib/libSDL_mixer-1.2.so.0" ]; then
  extra=$("$readelf" -d "$data/lib/libSDL_mixer-1.2.so.0" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
    grep -E 'mikmod|fluid|vorbis|ogg|FLAC|mad|smpeg|modplug' | paste -sd ' ' || true)
  [ -z "$extra" ] && ok "SDL_mixer needs no music decoder" || fail "SDL_mixer needs $extra"
fi

# The licences: the game's MIT licence and the three libraries' zlib licences.
bad=()
grep -q "MIT License" "$data/licenses/bubblegrid.txt" 2>/dev/null || bad+=("bubblegrid.txt (MIT)")
for licence in sdl12-compat SDL_mixer SDL2; do
  grep -qi "zlib" "$data/licenses/$licence.txt" 2>/dev/null || bad+=("$licence.txt (zlib)")
done
[ ${#bad[@]} -eq 0 ] && ok "licenses/ holds the game's MIT licence and sdl12-compat's, SDL_mixer's and SDL 2's zlib licences" ||
  fail "licenses/ lacks $(printf '%s; ' "${bad[@]}")"
exit "$failed"
