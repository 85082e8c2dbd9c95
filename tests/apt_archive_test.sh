#!/usr/bin/env bash
# ports/common/apt-archive.sh against apt configurations of its own: the archive the sources name
# first (deb822 stanzas and one-line entries, options and all, the security archive passed over),
# and a clear stop where none is named. The configurations are made from the archive the
# system's own apt sources name, so the test names none; where they name none, it stops there.
#   bash tests/apt_archive_test.sh ports/common/apt-archive.sh
set -uo pipefail
script=$1
archive=$("$script") || { echo "apt_archive_test: the system's apt sources name no archive to build the cases from"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# try WHAT WANT FILE=CONTENT...: WANT is the archive printed, or "stop" for a failure that says
# the sources name none.
try() {
  local what=$1 want=$2
  shift 2
  rm -rf "$work/etc"
  mkdir -p "$work/etc/sources.list.d"
  for entry in "$@"; do
    printf '%b' "${entry#*=}" > "$work/etc/${entry%%=*}"
  done
  local out rc=0
  out=$(APT_SOURCES_DIR=$work/etc "$script" 2>&1) || rc=$?
  if { [ "$want" = stop ] && [ $rc -ne 0 ] && grep -q 'name no Debian archive' <<<"$out"; } ||
     { [ "$want" != stop ] && [ $rc -eq 0 ] && [ "$out" = "$want" ]; }; then
    echo "ok: $what"
  else
    echo "FAIL: $what: exit $rc, printed \"$out\", wanted $want"
    failed=1
  fi
}

try "a deb822 stanza, its security stanza after it" "$archive" \
  "sources.list.d/debian.sources=Types: deb\nURIs: $archive/\nSuites: bookworm\n\nTypes: deb\nURIs: $archive-security\nSuites: bookworm-security\n"
try "the security stanza first is passed over" "$archive" \
  "sources.list.d/debian.sources=Types: deb\nURIs: $archive-security\nSuites: bookworm-security\n\nTypes: deb\nURIs: $archive\nSuites: bookworm\n"
try "a deb-src stanza alone names no archive for packages" stop \
  "sources.list.d/src.sources=Types: deb-src\nURIs: $archive\nSuites: bookworm\n"
try "a one-line entry with options" "$archive" \
  "sources.list=# a comment\ndeb [arch=amd64 signed-by=/k.gpg] $archive bookworm main\n"
try "a one-line entry with one option" "$archive" \
  "sources.list=deb [signed-by=/k.gpg] $archive bookworm main\n"
try "no sources at all" stop
try "only comments and a disabled file" stop \
  "sources.list=# deb $archive bookworm main\n" \
  "sources.list.d/old.list.disabled=deb $archive bookworm main\n"
exit $failed
