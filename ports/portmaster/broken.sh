#!/usr/bin/env bash
# Breaks the PortMaster zip one rule at a time and checks that ports/portmaster/check.sh fails
# each break with that rule's own line: libstdc++ linked in, newer than ArkOS's or bundled; a
# glibc above the ceiling; SDL 2 bundled; the licences as they were or in a subfolder; the cover
# missing, too large or of another size; the screenshot of another size; gameinfo.xml naming the
# screenshot; port.json without "exp" or with a min_glibc that is not the one measured; the
# launch script with commentary, with another header, without the run bit restored, with a guard
# for older PortMaster releases or with CR line endings; the key map changed; a file too many; the
# executable without its run bit.
set -euo pipefail
export LC_ALL=C

usage() {
  cat <<'USAGE'
usage: ports/portmaster/broken.sh --tools PREFIX ZIP
  PREFIX  the SDK's tool prefix, e.g. ~/.cache/bubblegrid/arm64-sdk/bin/aarch64-linux-gnu- (g++, readelf)
  ZIP     the port as built, bubblegrid.zip, which check.sh passes
Needs what check.sh needs, zip and ImageMagick's convert. Exits 1 if a break passes the check or
fails it without its own line.
USAGE
}
[ "${1:-}" = "--help" ] && { usage; exit 0; }
[ "${1:-}" = "--tools" ] && [ $# -eq 3 ] || { usage >&2; exit 2; }
tools=$2 zip=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
for tool in zip:zip convert:imagemagick jq:jq; do
  command -v "${tool%%:*}" >/dev/null ||
    { echo "portmaster-broken: no ${tool%%:*}: install Debian's ${tool#*:}" >&2; exit 2; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/good"
unzip -q "$zip" -d "$dir/good"

# Two executables the port must not have: one with libstdc++ linked in, one that needs a
# libstdc++ newer than ArkOS's (GLIBCXX_3.4.29, gcc 11's). Only read, never run.
printf 'int main(int argc, char**) { try { if (argc > 5) throw argc; } catch (int) { return 1; } return 0; }\n' \
  > "$dir/static.cpp"
"${tools}g++" -O2 -static-libstdc++ -o "$dir/static-libstdc++" "$dir/static.cpp"
printf '#include <bits/functexcept.h>\nint main(int argc, char**) { if (argc > 5) std::__throw_bad_array_new_length(); return 0; }\n' \
  > "$dir/newer.cpp"
# The compiler's own libstdc++ wants a newer glibc than the SDK's sysroot has; the file is only read.
"${tools}g++" -O2 -o "$dir/newer-libstdc++" "$dir/newer.cpp" -Wl,--allow-shlib-undefined
libstdcxx=$("${tools}g++" -print-file-name=libstdc++.so.6)

passed=0 failed=0
# check_break NAME WANTED BREAK [CHECK_OPTION...]: runs BREAK in a copy of the port, packs it
# again and checks it with the options; the check must fail with a line matching FAIL: WANTED.
check_break() {
  local name=$1 want=$2 break=$3 out status
  shift 3
  rm -rf "$dir/case" "$dir/case.zip"
  cp -a "$dir/good" "$dir/case"
  (cd "$dir/case" && eval "$break")
  (cd "$dir/case" && zip -X -r -q "$dir/case.zip" Bubblegrid.sh bubblegrid)
  status=0
  out=$("$here/check.sh" "$@" --tools "$tools" "$dir/case.zip") || status=$?
  if [ "$status" -eq 1 ] && grep -qE "FAIL: $want" <<<"$out"; then
    passed=$((passed + 1))
    echo "portmaster-broken: ok: $name: $(grep -E "FAIL: $want" <<<"$out" | head -n 1 | sed 's/^portmaster-check: //' | cut -c1-150)"
  else
    failed=$((failed + 1))
    echo "portmaster-broken: FAIL: $name: the check ended with status $status, and no line matched FAIL: $want"
    sed 's/^/  /' <<<"$out"
  fi
}

d=bubblegrid
check_break "glibc above the ceiling" 'bubblegrid\.aarch64 needs glibc 2\.17, above the ceiling 2\.16: .*@GLIBC_2\.17' \
  ':' --glibc-ceiling 2.16
check_break "libstdc++ linked in" 'bubblegrid\.aarch64 has libstdc\+\+ linked in' \
  'cp "$dir/static-libstdc++" $d/bubblegrid.aarch64'
check_break "libstdc++ newer than ArkOS's" \
  "bubblegrid\\.aarch64 needs GLIBCXX_3\\.4\\.29, above ArkOS's GLIBCXX_3\\.4\\.26: .*@GLIBCXX_3\\.4\\.29" \
  'cp "$dir/newer-libstdc++" $d/bubblegrid.aarch64'
check_break "libstdc++ bundled" 'libs\.aarch64/libstdc\+\+\.so\.6 is bundled' \
  'cp "$libstdcxx" $d/libs.aarch64/libstdc++.so.6'
check_break "SDL 2 bundled" 'SDL 2 is bundled' \
  'cp $d/libs.aarch64/libSDL-1.2.so.0 $d/libs.aarch64/libSDL2-2.0.so.0'
check_break "licences as they were" 'licenses/ holds .*not one flat LICENSE' \
  'for c in bubblegrid sdl12-compat SDL_mixer; do mv $d/licenses/LICENSE.$c.txt $d/licenses/$c.txt; done'
check_break "licences in a subfolder" 'licenses/ holds .*not one flat LICENSE' \
  'mkdir $d/licenses/sdl && mv $d/licenses/LICENSE.sdl12-compat.txt $d/licenses/sdl/'
check_break "no cover" 'no cover\.png' 'rm $d/cover.png'
check_break "a cover over 100 KB" 'cover\.png: [0-9]+ bytes, not under 100000' \
  'convert -size 640x480 xc: +noise Random $d/cover.png'
check_break "a cover of another size" 'cover\.png: signature .*, 320 x 240' \
  'convert $d/cover.png -scale 50% $d/cover.png'
check_break "a screenshot of another size" 'screenshot\.png: signature .*, 1280 x 960' \
  'convert $d/screenshot.png -scale 200% $d/screenshot.png'
check_break "gameinfo.xml showing the screenshot" "gameinfo\\.xml: .*image './bubblegrid/screenshot\\.png'" \
  'sed -i "s|cover\.png|screenshot.png|" $d/gameinfo.xml'
check_break "port.json without exp" 'port\.json: .*attr\.exp null' \
  'jq "del(.attr.exp)" $d/port.json > json && mv json $d/port.json'
check_break "port.json's min_glibc not as measured" 'port\.json: .*attr\.min_glibc "2\.30", the files need 2\.17' \
  'jq ".attr.min_glibc = \"2.30\"" $d/port.json > json && mv json $d/port.json'
check_break "a header of the script's own" "Bubblegrid\\.sh: .*not PortMaster's standard header" \
  'sed -i "1a # bubblegrid for PortMaster" Bubblegrid.sh'
check_break "commentary in the script" 'Bubblegrid\.sh: .*1 comment lines beyond the #! line' \
  'sed -i "/^get_controls\$/a # the device'"'"'s buttons" Bubblegrid.sh'
check_break "the run bit not restored" "Bubblegrid\\.sh: .*the game's run bit is not restored" \
  'sed -i "/chmod +x/d" Bubblegrid.sh'
check_break "a guard for older PortMaster releases" 'Bubblegrid\.sh: .*a test for what an older PortMaster lacks' \
  'sed -i "s|^pm_platform_helper|command -v pm_platform_helper >/dev/null \&\& pm_platform_helper|" Bubblegrid.sh'
check_break "CR line endings" 'Bubblegrid\.sh: .*carriage returns' 'sed -i "s/\$/\r/" Bubblegrid.sh'
check_break "a key map changed" 'bubblegrid\.gptk maps' 'sed -i "s/^b = leftalt/b = space/" $d/bubblegrid.gptk'
check_break "a file too many" 'the zip does not hold what it must' 'touch $d/notes.txt'
check_break "the executable without its run bit" 'the zip does not hold what it must' \
  'chmod -x $d/bubblegrid.aarch64'

echo "portmaster-broken: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
