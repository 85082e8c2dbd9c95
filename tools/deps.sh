#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are installed.
# As root it installs what is missing; otherwise it prints the apt-get line and fails.
set -euo pipefail
if [ "${1:-}" = "--help" ]; then
  echo "usage: tools/deps.sh [PACKAGE...]  install the missing Debian packages (as root)"
  exit 0
fi
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another package manager may hold the lock (a machine updating itself after boot, two builds
# started together): wait for it rather than fail. dpkg's lock has apt's own timeout; the lists'
# lock that `update` takes has none, so that step is retried.
wait_s=${BUBBLEGRID_APT_LOCK_WAIT:-300}
echo "deps: installing ${missing[*]} (waiting up to ${wait_s} s for apt's lock if it is held)" >&2
deadline=$((SECONDS + wait_s))
until out=$(apt-get -qq update 2>&1); do
  if ! grep -q 'Could not get lock' <<<"$out" || [ "$SECONDS" -ge "$deadline" ]; then
    echo "$out" >&2
    exit 1
  fi
  sleep 3
done
apt-get -o DPkg::Lock::Timeout="$((deadline > SECONDS ? deadline - SECONDS : 1))" \
  install -y -qq --no-install-recommends "${missing[@]}"
