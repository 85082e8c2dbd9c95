#!/usr/bin/env bash
# The mipsel stand-in for OpenDingux's and RetroFW's SDKs (cmake/opendingux.cmake): tools/debian-sdk.sh mipsel.
set -euo pipefail
if [ "${1:-}" = "--help" ]; then
  echo "usage: tools/mipsel-sdk.sh [DIR]  the same as tools/debian-sdk.sh mipsel [DIR]:"
  echo
fi
exec "$(dirname "$(realpath "$0")")/debian-sdk.sh" mipsel "$@"
