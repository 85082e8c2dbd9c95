#!/usr/bin/env bash
# Checks the handheld executable's code with the SDK's binutils: that it is 32-bit ARM, built for
# ARMv4T, with plain char unsigned and its embedded assets aligned, and that it never reaches the
# kernel helpers of Linux 2.6 (the page at 0xffff0f60-0xffff0fff: __kernel_dmb at 0xffff0fa0,
# __kernel_cmpxchg at 0xffff0fc0). On ARMv4T the compiler turns std::atomic's barriers into calls of
# __sync_synchronize, which jumps into that page; the console runs Linux 2.4, which has no such
# page, so the game would crash at its first barrier.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/gp2x/check.sh --tools PREFIX ELF GPE [ARCHIVE...]
  PREFIX   the SDK's tool prefix, e.g. /opt/sdk/bin/arm-open2x-linux- (readelf, objdump, nm)
  ELF      the executable as linked, with its debug information and symbols (plain char's
           signedness, the embedded assets' alignment)
  GPE      the stripped executable that is packaged (for the kernel helpers)
  ARCHIVE  libraries of the game's own code, whose objects must all be built for ARMv4T
Prints what it found; exits 1 if any check fails (cmake --build DIR --target gp2x-check).
USAGE
}
[ "${1:-}" = "--help" ] && { usage; exit 0; }
[ "${1:-}" = "--tools" ] && [ $# -ge 4 ] || { usage >&2; exit 2; }
tools=$2 elf=$3 gpe=$4
shift 4
failed=0
fail() { echo "gp2x-check: FAIL: $*"; failed=1; }
ok() { echo "gp2x-check: ok: $*"; }

# The machine, from the ELF header.
header=$("${tools}readelf" -h "$gpe")
machine=$(awk -F: '/Machine:/ { gsub(/^ +/, "", $2); print $2 }' <<<"$header")
class=$(awk -F: '/Class:/ { gsub(/^ +/, "", $2); print $2 }' <<<"$header")
desc=$(file -b "$gpe" 2>/dev/null || true)
if [ "$machine" != ARM ] || [ "$class" != ELF32 ]; then
  fail "$gpe is $class $machine, not ELF32 ARM"
  exit 1
fi
ok "$gpe is $class $machine${desc:+ ($desc)}"

# Counts the lines of standard input by value: "value: count, ...".
tally() { sort | uniq -c | awk '{ n = $1; $1 = ""; sub(/^ /, ""); print $0 ": " n }' | paste -sd ',' | sed 's/,/, /g'; }

# The architecture every object of the game's own code was built for (EABI objects say so).
for archive in "$@"; do
  archs=$("${tools}readelf" -A "$archive" | awk -F: '/Tag_CPU_arch:/ { gsub(/ /, "", $2); print $2 }' | tally)
  if [ -z "$archs" ]; then
    ok "$(basename "$archive"): no build attributes (an old-ABI toolchain), architecture not recorded"
  elif [[ "$archs" =~ ^v4T:\ [0-9]+$ ]]; then
    ok "$(basename "$archive"): all ${archs#v4T: } objects built for ARMv4T"
  else
    fail "$(basename "$archive"): objects built for $archs, not all for ARMv4T"
  fi
done

# Plain char as the compiler saw it: the encoding of the debug information's base type "char".
chars=$("${tools}readelf" --debug-dump=info "$elf" 2>/dev/null | awk '
  function flush() { if (base && name == "char") print encoding }
  /Abbrev Number/ { flush(); base = /DW_TAG_base_type/; name = ""; encoding = ""; next }
  base && /DW_AT_name/ { name = $0; sub(/.*: /, "", name); gsub(/[ \t]+$/, "", name) }
  base && /DW_AT_encoding/ { encoding = $0; sub(/.*\(/, "", encoding); sub(/\).*/, "", encoding) }
  END { flush() }' | tally)
if [ -z "$chars" ]; then
  fail "$elf has no debug information for plain char: build it with -g (RelWithDebInfo)"
elif [[ "$chars" =~ ^unsigned\ char:\ [0-9]+$ ]]; then
  ok "plain char is unsigned char in all ${chars#*: } compile units that describe it"
else
  fail "plain char is not unsigned everywhere, compile units: $chars"
fi

# The embedded images and sounds (each array X has its length in X_size) start on 4-byte
# boundaries, as the embedding lays them out: the ARM920T rotates a misaligned word load instead
# of faulting, and the emulator does neither, so this is checked on the layout itself.
symbols=$("${tools}nm" "$elf")
misaligned=$(awk '{ addr[$3] = $1 } END { for (s in addr) if ((s "_size") in addr) print s, addr[s] }' <<<"$symbols" |
  while read -r name addr; do (( 16#$addr % 4 == 0 )) || echo "$name"; done | paste -sd ' ')
assets=$(awk '{ seen[$3] = 1 } END { for (s in seen) if ((s "_size") in seen) n++; print n + 0 }' <<<"$symbols")
if [ "$assets" -eq 0 ]; then
  fail "$elf has no embedded assets in its symbol table"
elif [ -z "$misaligned" ]; then
  ok "all $assets embedded assets start on a 4-byte boundary"
else
  fail "embedded assets off a 4-byte boundary: $misaligned"
fi

# Kernel helpers: a call of __sync_* by name, or the helper page's address in the code (the
# helpers load it from a literal word and branch there).
code=$("${tools}objdump" -d "$gpe")
helper_words=$(grep -cE '^ *[0-9a-f]+:[[:space:]]+ffff0f[0-9a-f]{2}([[:space:]]|$)' <<<"$code" || true)
sync_names=$({ grep -oE '<__sync_[A-Za-z0-9_]+(@plt)?>' <<<"$code"; "${tools}objdump" -T "$gpe" 2>/dev/null |
  grep -oE '__sync_[A-Za-z0-9_]+'; } | sort -u | paste -sd ' ' || true)
if [ "$helper_words" -eq 0 ] && [ -z "$sync_names" ]; then
  ok "no call of __sync_* and no address in the kernel helper page 0xffff0fxx"
else
  fail "the code reaches the kernel helpers: $helper_words words 0xffff0fxx${sync_names:+, calls $sync_names}"
  # Name the callers from the unstripped executable.
  "${tools}objdump" -dC "$elf" | awk '
    /^[0-9a-f]+ <.*>:$/ { fn = $0; sub(/^[0-9a-f]+ </, "", fn); sub(/>:$/, "", fn); next }
    /<__sync_[A-Za-z0-9_]+(@plt)?>/ && fn !~ /^__sync_/ {
      callee = $0; sub(/.*<__sync_/, "__sync_", callee); sub(/[+>].*/, "", callee); print "  " fn " calls " callee }' |
    sort | uniq -c | sort -rn | head -n 20
fi
exit "$failed"
