#!/usr/bin/env bash
# The armel stand-in for the GP2X's SDK (ports/gp2x/toolchain.cmake): ports/common/debian-sdk.sh
# armel.
set -euo pipefail
if [ "${1:-}" = "--help" ]; then
  echo "usage: ports/gp2x/sdk.sh [DIR]  the same as ports/common/debian-sdk.sh armel [DIR]:"
  echo
fi
exec "$(dirname "$(realpath "$0")")/../common/debian-sdk.sh" armel "$@"
