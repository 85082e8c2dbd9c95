#!/usr/bin/env bash
# The Makefile's fresh_build against build folders of its own: one configured with the port's
# toolchain file is kept, whether CMake wrote the path whole or as given; one configured with
# another (the path from before the ports had folders, or another port's) is removed with a
# line that says so; a folder never configured is left alone.
#   bash tests/fresh_build_test.sh SOURCE_DIR
set -uo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# try WHAT CACHE_LINE WANT: WANT is "kept" or "fresh".
try() {
  local what=$1 line=$2 want=$3
  rm -rf "$work/build-gp2x"
  mkdir -p "$work/build-gp2x"
  [ -z "$line" ] || printf '%s\nGP2X_SDK:PATH=/sdk\n' "$line" >"$work/build-gp2x/CMakeCache.txt"
  touch "$work/build-gp2x/keep"
  local out
  out=$(cd "$work" && make --no-print-directory -f "$src/Makefile" \
    --eval 'probe: ; @$(call fresh_build,build-gp2x,ports/gp2x/toolchain.cmake)' probe 2>&1)
  local got=fresh
  [ -e "$work/build-gp2x/keep" ] && got=kept
  if [ "$got" = "$want" ] && { [ "$want" = kept ] || grep -q 'build-gp2x/ was configured with another toolchain file than ports/gp2x/toolchain.cmake: configuring it afresh' <<<"$out"; }; then
    echo "ok: $what"
  else
    echo "FAIL: $what: folder $got, wanted $want; printed \"$out\""
    failed=1
  fi
}

try "the port's toolchain file, whole path" "CMAKE_TOOLCHAIN_FILE:FILEPATH=$work/ports/gp2x/toolchain.cmake" kept
try "the port's toolchain file, as given" "CMAKE_TOOLCHAIN_FILE:UNINITIALIZED=ports/gp2x/toolchain.cmake" kept
try "never configured" "" kept
try "the old path in cmake/" "CMAKE_TOOLCHAIN_FILE:FILEPATH=$work/cmake/gp2x.cmake" fresh
try "another port's toolchain file" "CMAKE_TOOLCHAIN_FILE:FILEPATH=$work/ports/opk/toolchain.cmake" fresh
try "a file whose name only ends the same" "CMAKE_TOOLCHAIN_FILE:FILEPATH=$work/myports/gp2x/toolchain.cmake" fresh
try "no toolchain file (a desktop build)" "CMAKE_BUILD_TYPE:STRING=RelWithDebInfo" fresh
exit $failed
