#!/usr/bin/env bash
# Two runs that lay out one cached folder at once (ports/common/cache-lock.sh): the second waits,
# saying so in one line, and finds the folder complete; a run killed half-way leaves no lock
# behind, and the next completes the folder; a lock file left behind blocks nobody.
#   bash tests/cache_lock_test.sh SOURCE_DIR           a stand-in for an SDK script's work
#   bash tests/cache_lock_test.sh SOURCE_DIR SCRIPT    SCRIPT DIR itself, twice at once, into a
#                                                      folder of the test's own
set -uo pipefail
src=$(realpath "$1")
script=${2:-}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
failed=0
ok() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; failed=1; }

# until_true SECONDS COMMAND...: polls COMMAND every 50 ms.
until_true() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}
waits() { grep -c 'waiting for another run that is laying out' "$1" 2>/dev/null || true; }

if [ -n "$script" ]; then
  # Both must print the same folder, exit 0 and leave it complete; one of them waited.
  dir=$work/cache/folder
  "$script" "$dir" >"$work/a.out" 2>"$work/a.err" &
  a=$!
  pids+=("$a")
  "$script" "$dir" >"$work/b.out" 2>"$work/b.err" &
  b=$!
  pids+=("$b")
  wait "$a"; ra=$?
  wait "$b"; rb=$?
  if [ "$ra" -ne 0 ] || [ "$rb" -ne 0 ]; then
    fail "$(basename "$script") twice at once: exit $ra and $rb"
    tail -n 20 "$work/a.err" "$work/b.err"
  elif ! cmp -s "$work/a.out" "$work/b.out"; then
    fail "$(basename "$script") twice at once printed $(cat "$work/a.out") and $(cat "$work/b.out")"
  elif [ "$(($(waits "$work/a.err") + $(waits "$work/b.err")))" -ne 1 ]; then
    fail "$(basename "$script") twice at once: not one waiting line between them"
    cat "$work/a.err" "$work/b.err"
  else
    # Complete: a third run takes the folder as it is, quietly, and prints the same.
    "$script" "$dir" >"$work/c.out" 2>"$work/c.err"
    if [ $? -eq 0 ] && cmp -s "$work/a.out" "$work/c.out" && [ ! -s "$work/c.err" ]; then
      ok "$(basename "$script") twice at once: both succeed, and the folder is complete: $(cat "$work/a.out")"
    else
      fail "$(basename "$script"): the folder two runs left is laid out again"
      cat "$work/c.err"
    fi
  fi
  exit $failed
fi

# The stand-in lays a folder out as the SDK scripts do: take the lock, return a complete folder as
# it is, else clear it and build it afresh. Its build holds until the test creates $work/go.
cat >"$work/stand-in.sh" <<STANDIN
#!/usr/bin/env bash
set -euo pipefail
dir=\$(realpath -m "\$1")
. "$src/ports/common/cache-lock.sh"
cache_lock "\$dir" stand-in
if [ -f "\$dir/complete" ]; then echo "\$dir"; exit 0; fi
rm -rf "\$dir"
mkdir -p "\$dir"
echo \$\$ >"\$dir/builder"
until [ -e "$work/go" ]; do sleep 0.05; done
[ "\$(cat "\$dir/builder")" = \$\$ ] || { echo "stand-in: its folder was cleared under it" >&2; exit 1; }
echo \$\$ >>"$work/builds"
touch "\$dir/complete"
echo "\$dir"
STANDIN
chmod +x "$work/stand-in.sh"
dir=$work/cache/sdk

# start NAME COMMAND...: in the background, output in $work/NAME.out and .err, pid in $NAME.
start() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
  printf -v "$name" %s $!
}

# Two at once: the second waits, naming the first, touches nothing, and finds the work done.
start first "$work/stand-in.sh" "$dir"
until_true 10 test -f "$dir/builder"
start second "$work/stand-in.sh" "$dir"
if until_true 10 grep -q "stand-in: waiting for another run that is laying out $dir (pid $first " "$work/second.err"; then
  [ "$(cat "$dir/builder")" = "$first" ] || fail "the waiting run cleared the folder"
  touch "$work/go"
  wait "$first"; r1=$?
  wait "$second"; r2=$?
  if [ "$r1" -eq 0 ] && [ "$r2" -eq 0 ] && [ -f "$dir/complete" ] &&
    [ "$(wc -l <"$work/builds")" -eq 1 ] && [ "$(waits "$work/second.err")" -eq 1 ] &&
    cmp -s "$work/first.out" "$work/second.out"; then
    ok "two runs at once: the second waits for the first, says so once, and finds the folder complete"
  else
    fail "two runs at once: exit $r1 and $r2, $(wc -l <"$work/builds") builds"
    cat "$work/first.err" "$work/second.err"
  fi
else
  fail "the second run did not say it waits for pid $first: $(cat "$work/second.err")"
  touch "$work/go"
fi

# Killed half-way: the lock goes with the run, and the next run completes the folder.
rm -rf "$dir" "$work/go" "$work/builds"
start killed "$work/stand-in.sh" "$dir"
until_true 10 test -f "$dir/builder"
kill -KILL "$killed"
wait "$killed" 2>/dev/null
touch "$work/go"
if timeout 20 "$work/stand-in.sh" "$dir" >/dev/null 2>"$work/next.err" && [ -f "$dir/complete" ]; then
  ok "a run killed half-way: the next completes the folder"
else
  fail "after a run killed half-way the next did not complete the folder: $(cat "$work/next.err")"
fi

# A lock file a crash left behind, holding some other run's line: nobody waits on it.
rm -rf "$dir"
echo "pid 999999 on elsewhere, since long ago" >"$dir.lock"
if timeout 20 "$work/stand-in.sh" "$dir" >/dev/null 2>"$work/stale.err" && [ -f "$dir/complete" ] &&
  [ ! -s "$work/stale.err" ]; then
  ok "a lock file left behind blocks nobody"
else
  fail "a lock file left behind: $(cat "$work/stale.err")"
fi

# The command form holds the lock for as long as its command runs.
rm -rf "$dir" "$work/go"
start holder "$src/ports/common/cache-lock.sh" "$dir" holder sh -c "until [ -e '$work/go' ]; do sleep 0.05; done"
until_true 10 grep -q "pid $holder " "$dir.lock"
start waiter "$work/stand-in.sh" "$dir"
if until_true 10 grep -q "waiting for another run that is laying out $dir" "$work/waiter.err"; then
  touch "$work/go"
  wait "$holder"; wait "$waiter"
  if [ $? -eq 0 ] && [ -f "$dir/complete" ]; then
    ok "the command form holds the lock while its command runs"
  else
    fail "after the command form's lock, the waiting run failed: $(cat "$work/waiter.err")"
  fi
else
  fail "the command form did not hold the lock: $(cat "$work/waiter.err")"
  touch "$work/go"
fi
exit $failed
