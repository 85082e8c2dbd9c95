#!/usr/bin/env bash
# One run at a time lays out a cached folder. Two clones may build at once (`make play` beside
# `make test`, a branch beside main), and every script that lays out a folder clears what it
# finds half-made: without the lock one run's fresh start deletes the other's work under it.
#
# Sourced by those scripts: `cache_lock DIR WHO` takes an exclusive flock on DIR.lock, beside DIR
# (the scripts clear DIR itself), before they look at what DIR holds. While another run holds it,
# one line says so and the script waits; then it finds the folder complete, or goes on where the
# other left off. The lock is the kernel's, on the open file, so it goes with the last process
# holding it, however that process ends: a lock file a crash left behind blocks nobody.
#
# Run as a command, `ports/common/cache-lock.sh DIR WHO COMMAND...` runs COMMAND under the lock.

cache_lock() {
  local dir lock holder
  dir=$(realpath -m "$1")
  lock=$dir.lock
  mkdir -p "$(dirname "$lock")"
  # Opened for appending: a waiting run must not empty the holder's line.
  exec {cache_lock_fd}>>"$lock"
  if ! flock -n "$cache_lock_fd"; then
    holder=$(head -n 1 "$lock" 2>/dev/null || true)
    echo "$2: waiting for another run that is laying out $dir${holder:+ ($holder)}" >&2
    flock "$cache_lock_fd"
  fi
  echo "pid $$ on $(uname -n), since $(date '+%F %T')" > "$lock"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  if [ "${1:-}" = "--help" ] || [ $# -lt 3 ]; then
    echo "usage: ports/common/cache-lock.sh DIR WHO COMMAND...  run COMMAND holding DIR's lock;"
    echo "  or source it and call cache_lock DIR WHO, which holds the lock until the script exits"
    [ "${1:-}" = "--help" ]; exit
  fi
  cache_lock "$1" "$2"
  shift 2
  exec "$@"
fi
