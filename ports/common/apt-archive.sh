#!/usr/bin/env bash
# Prints the Debian archive that the system's own apt sources name first (not its security
# archive), for the scripts that fetch packages with an apt state of their own. The project
# names no archive itself: where the system names none, this stops and says so.
#   APT_SOURCES_DIR  the apt configuration folder to read (default /etc/apt), for a test
set -euo pipefail

case "${1:-}" in
  --help) echo "usage: ports/common/apt-archive.sh   prints the system's Debian archive (from its apt sources)"; exit 0 ;;
  "") ;;
  *) echo "usage: ports/common/apt-archive.sh" >&2; exit 2 ;;
esac

etc=${APT_SOURCES_DIR:-/etc/apt}
files=()
for file in "$etc/sources.list.d"/*.sources "$etc/sources.list" "$etc/sources.list.d"/*.list; do
  [ -r "$file" ] && files+=("$file")
done
uri=""
if [ ${#files[@]} -gt 0 ]; then
  # deb822 stanzas (Types:, URIs:, Suites:) and one-line entries (deb [options] URI SUITE ...).
  uri=$(awk '
    function pick(u, s) { if (!found && u != "" && u !~ /security/ && s !~ /-security/) { found = 1; print u; exit } }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^[ \t]*$/) { if (deb) pick(u, s); deb = 0; u = ""; s = ""; next }
      if ($1 == "Types:" && $0 ~ /[ \t]deb([ \t]|$)/) deb = 1
      if ($1 == "URIs:") u = $2
      if ($1 == "Suites:") s = $2
      next
    }
    FNR == 1 && deb { pick(u, s); deb = 0; u = ""; s = "" }
    $1 == "deb" { i = 2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++; if ($i ~ /^\[/ || $i ~ /\]$/) i++; pick($i, $(i + 1)) }
    END { if (deb) pick(u, s) }
  ' "${files[@]}")
fi
if [ -z "$uri" ]; then
  echo "apt-archive: the system's apt sources ($etc/sources.list, $etc/sources.list.d/) name no" \
    "Debian archive; add one (a deb line, or a .sources stanza of Types: deb) and run again" >&2
  exit 1
fi
echo "${uri%/}"
