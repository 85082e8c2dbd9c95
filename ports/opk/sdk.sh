#!/usr/bin/env bash
# The mipsel stand-in for OpenDingux's and RetroFW's SDKs (ports/opk/toolchain.cmake):
# ports/common/debian-sdk.sh mipsel.
set -euo pipefail
if [ "${1:-}" = "--help" ]; then
  echo "usage: ports/opk/sdk.sh [DIR]  the same as ports/common/debian-sdk.sh mipsel [DIR]:"
  echo
fi
exec "$(dirname "$(realpath "$0")")/../common/debian-sdk.sh" mipsel "$@"
