#!/usr/bin/env bash
# The armel stand-in for the GP2X's SDK (cmake/gp2x.cmake): tools/debian-sdk.sh armel.
set -euo pipefail
if [ "${1:-}" = "--help" ]; then
  echo "usage: tools/armel-sdk.sh [DIR]  the same as tools/debian-sdk.sh armel [DIR]:"
  echo
fi
exec "$(dirname "$(realpath "$0")")/debian-sdk.sh" armel "$@"
