#!/usr/bin/env bash
# The glibc an ELF file needs, measured from its own symbol versions, for the package checks
# whose packages run on systems older than the machine that built them (ports/linux/check.sh,
# ports/portmaster/check.sh). Sourced: with readelf set to the readelf to use,
#   glibc_of FILE                the newest GLIBC_ version FILE asks for (empty: none)
#   glibc_above CEILING FILE     the symbols FILE takes from a glibc newer than CEILING, as
#                                symbol@GLIBC_version, one line
#   newest_version V...          the newest of the versions
# and the same for any library's version names, such as libstdc++'s GLIBCXX and CXXABI:
#   version_of NAME FILE         the newest NAME_ version FILE asks for (empty: none)
#   version_above NAME CEILING FILE  the symbols FILE takes from NAME_ versions newer than CEILING
# shellcheck disable=SC2154  # readelf is the sourcing script's
version_of() {
  { "$readelf" --version-info --wide "$2" | grep -oE "Name: $1_[0-9]+(\.[0-9]+)+" || true; } |
    sed "s/^Name: $1_//" | sort -uV | tail -n 1
}
version_above() {
  "$readelf" --dyn-syms --wide "$3" | awk -v tag="$1" -v ceiling="$2" '
    function newer(v, c,   a, b, i, n, m) {
      n = split(v, a, "."); m = split(c, b, ".")
      for (i = 1; i <= (n > m ? n : m); i++)
        if (a[i] + 0 != b[i] + 0) return a[i] + 0 > b[i] + 0
      return 0
    }
    $7 == "UND" && match($8, "@" tag "_[0-9.]+") {
      if (newer(substr($8, RSTART + length(tag) + 2, RLENGTH - length(tag) - 2), ceiling)) print $8
    }' | sort -u | paste -sd ' '
}
glibc_of() { version_of GLIBC "$1"; }
glibc_above() { version_above GLIBC "$1" "$2"; }
newest_version() { printf '%s\n' "$@" | sort -V | tail -n 1; }
