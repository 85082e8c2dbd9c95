#!/usr/bin/env bash
# The glibc an ELF file needs, measured from its own symbol versions, for the package checks
# whose packages run on systems older than the machine that built them (ports/linux/check.sh;
# PortMaster's check measures the same way). Sourced: with readelf set to the readelf to use,
#   glibc_of FILE                the newest GLIBC_ version FILE asks for (empty: none)
#   glibc_above CEILING FILE     the symbols FILE takes from a glibc newer than CEILING, as
#                                symbol@GLIBC_version, one line
#   newest_version V...          the newest of the versions
# shellcheck disable=SC2154  # readelf is the sourcing script's
glibc_of() {
  "$readelf" --version-info --wide "$1" | grep -oE 'Name: GLIBC_[0-9]+(\.[0-9]+)+' |
    sed 's/^Name: GLIBC_//' | sort -uV | tail -n 1
}
glibc_above() {
  "$readelf" --dyn-syms --wide "$2" | awk -v ceiling="$1" '
    function newer(v, c,   a, b, i, n, m) {
      n = split(v, a, "."); m = split(c, b, ".")
      for (i = 1; i <= (n > m ? n : m); i++)
        if (a[i] + 0 != b[i] + 0) return a[i] + 0 > b[i] + 0
      return 0
    }
    $7 == "UND" && match($8, /@GLIBC_[0-9.]+/) {
      if (newer(substr($8, RSTART + 7, RLENGTH - 7), ceiling)) print $8
    }' | sort -u | paste -sd ' '
}
newest_version() { printf '%s\n' "$@" | sort -V | tail -n 1; }
