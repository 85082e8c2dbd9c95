#!/usr/bin/env bash
# Lays out a stand-in for a PortMaster build's SDK (ports/portmaster/toolchain.cmake) from Debian
# packages: the host's aarch64 cross compiler over a Debian bullseye arm64 sysroot, so that what it
# builds needs no newer glibc than bullseye's 2.31 (the firmwares' C libraries go back to 2.30), and
# beside it what the port bundles and what stands in for the device:
#   bin/        aarch64-linux-gnu-* and qemu-aarch64; gcc and g++ are small wrappers that put the
#               sysroot's C headers, start files and libraries before the compiler's own
#               (bookworm's, glibc 2.36), which it would otherwise take first
#   sysroot/    bullseye: glibc, classic SDL 1.2.15 and SDL_mixer headers and libraries,
#               GoogleTest; the tests run on it under qemu-aarch64
#   port-libs/  what the port bundles, built here from Debian's source packages over the
#               bullseye sysroot, so that they need no newer glibc than the game does:
#               libSDL-1.2.so.0 (sdl12-compat 1.2.68, trixie's, against bullseye's SDL 2 headers;
#               it loads the firmware's libSDL2-2.0.so.0 at run time) and libSDL_mixer-1.2.so.0
#               with WAV alone (Debian's binary drags in mikmod, fluidsynth, vorbis, FLAC and
#               mad), with their licences in port-libs/licenses/
#   test-compat.o  what the test programs need of a newer glibc (see below)
#   device/     bookworm arm64 userland with SDL 2 and sdl12-compat: the firmware's stand-in
# apt runs with states of its own (sources lists, lists, status and cache inside the folder,
# bullseye's, bookworm's and, for sdl12-compat's source, trixie's), so the system's apt and dpkg
# state stay as they were; only the cross compiler, qemu-user, dpkg-dev, autotools-dev and cmake
# are installed as ordinary host packages.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/portmaster/sdk.sh [DIR]
  Lays out the stand-in SDK in DIR, default ${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/arm64-sdk,
  and prints DIR. A folder that this same script completed is left as it is. Configure against it with
    cmake -DCMAKE_TOOLCHAIN_FILE=ports/portmaster/toolchain.cmake -DPORTMASTER_SDK=DIR \
          -DPORTMASTER_EMULATOR=DIR/bin/qemu-aarch64
  The packages picked, with their versions, are listed in DIR/packages.txt.
USAGE
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  -*) usage >&2; exit 2 ;;
esac
[ $# -le 1 ] || { usage >&2; exit 2; }

triple=aarch64-linux-gnu
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
"$root/tools/deps.sh" "g++-$triple" qemu-user dpkg-dev autotools-dev debian-archive-keyring cmake >&2

sdk=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/arm64-sdk}")
. "$root/ports/common/cache-lock.sh"
cache_lock "$sdk" arm64-sdk
# packages.txt is written last, once everything else is in place, and sdk.txt says which
# scripts laid it out: an SDK of another version of them is laid out again.
key="arm64-sdk.sh $(sha256sum "$0" | cut -d' ' -f1)
sdl12-compat-source.sh $(sha256sum "$root/ports/common/sdl12-compat-source.sh" | cut -d' ' -f1)
apt-fetch.sh $(sha256sum "$root/ports/common/apt-fetch.sh" | cut -d' ' -f1)"
if [ -f "$sdk/packages.txt" ] && [ -f "$sdk/sdk.txt" ] && [ "$(cat "$sdk/sdk.txt")" = "$key" ]; then
  echo "$sdk"
  exit 0
fi
rm -f "$sdk/packages.txt" "$sdk/sdk.txt"
fail() { echo "arm64-sdk: $*" >&2; exit 1; }
sysroot=$sdk/sysroot

# apt for arm64 alone (ports/common/apt-fetch.sh). Bookworm's also serves apt-get source (the
# archive keeps bullseye's lists, but no longer its SDL_mixer source files; bookworm's are the
# same 1.2.12 release).
apt_arch=arm64 apt_who=arm64-sdk apt_source_suite=bookworm
. "$root/ports/common/apt-fetch.sh"

version() { awk -v s="$1" -v p="$2" '$1 == s && $2 == p { print $3 }' "$sdk/packages.new"; }

rm -f "$sdk/packages.new"
fetch bullseye "$sysroot" libc6-dev libsdl1.2-dev libsdl-mixer1.2-dev libgtest-dev libgmock-dev
fetch bookworm "$sdk/device" libsdl1.2-compat libsdl2-2.0-0
case "$(version bookworm libsdl1.2-compat)" in
  1.2.*) ;;
  *) fail "bookworm has no sdl12-compat (libsdl1.2-compat) for arm64" ;;
esac

# The tools, under the names an SDK's bin/ holds. gcc and g++ take the sysroot's glibc headers
# (-nostdinc, then the compiler's own C++ and builtin headers, then the sysroot's), and its crt
# files and libraries ahead of the cross compiler's bookworm ones (-B, -L, -rpath-link).
mkdir -p "$sdk/bin"
for tool in cpp ar as ld nm objcopy objdump ranlib readelf strip; do
  ln -sfn "/usr/bin/$triple-$tool" "$sdk/bin/$triple-$tool"
done
ln -sfn /usr/bin/qemu-aarch64 "$sdk/bin/qemu-aarch64"
for driver in gcc g++; do
  lang=c
  [ "$driver" = gcc ] || lang=c++
  own=$(echo | "/usr/bin/$triple-$driver" -x"$lang" -E -v - 2>&1 |
    sed -n '/<\.\.\.> search starts here/,/End of search list/p' | sed '1d;$d' |
    while read -r dir; do
      dir=$(realpath -m "$dir")
      # The compiler's libc headers and the host's own are the ones to replace.
      [ "$dir" = "/usr/$triple/include" ] || [ "$dir" = /usr/include ] || printf ' -isystem %s' "$dir"
    done)
  cat > "$sdk/bin/$triple-$driver" <<WRAPPER
#!/bin/sh
# $triple-$driver over the bullseye sysroot (ports/portmaster/sdk.sh).
root=$sysroot
exec /usr/bin/$triple-$driver --sysroot="\$root" -nostdinc$own \\
  -isystem "\$root/usr/include/$triple" -isystem "\$root/usr/include" \\
  -B "\$root/usr/lib/$triple/" -L "\$root/lib/$triple" -L "\$root/usr/lib/$triple" \\
  -Wl,-rpath-link,"\$root/lib/$triple" -Wl,-rpath-link,"\$root/usr/lib/$triple" "\$@"
WRAPPER
  chmod +x "$sdk/bin/$triple-$driver"
done

# bookworm's static libstdc++ takes a few symbols from glibc 2.32 and later (the single-thread
# flag; arc4random for std::random_device, which exceptions' strings reach). The game reaches
# none of them; the test programs, through GoogleTest, do: they link this object
# (ports/portmaster/toolchain.cmake), never the game.
cat > "$sdk/test-compat.c" <<'COMPAT'
#include <sys/random.h>
/* Not known to be single-threaded: libstdc++ keeps its atomic reference counts. */
char __libc_single_threaded = 0;
unsigned int arc4random(void) {
  unsigned int value;
  while (getrandom(&value, sizeof value, 0) != (long) sizeof value) {
  }
  return value;
}
COMPAT
"$sdk/bin/$triple-gcc" -O2 -c -o "$sdk/test-compat.o" "$sdk/test-compat.c"

# SDL_mixer with WAV alone, from Debian's source package, against the sysroot's SDL.
apt_for bookworm
build=$sdk/build-mixer
rm -rf "$build"
mkdir -p "$build"
(cd "$build" && apt-get "${apt_opts[@]}" source --download-only sdl-mixer1.2 >&2)
dsc=$(ls "$build"/sdl-mixer1.2_*.dsc)
dpkg-source -x "$dsc" "$build/src" >&2
# Its config.sub predates aarch64; Debian's own build refreshes it the same way.
cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$build/src/build-scripts/"
off=$(cd "$build/src" && ./configure --help | grep -oE -- '--enable-music-[a-z0-9-]+' | sort -u |
  grep -vx -- '--enable-music-wave' | sed 's/--enable-/--disable-/' | paste -sd ' ')
echo "arm64-sdk: building SDL_mixer $(basename "$dsc" .dsc | cut -d_ -f2) with $off" >&2
(
  cd "$build/src"
  # shellcheck disable=SC2086  # one option a word
  ./configure --host=$triple --prefix=/usr --disable-static $off --disable-sdltest \
    CC="$sdk/bin/$triple-gcc" SDL_CFLAGS="-I$sysroot/usr/include/SDL -D_GNU_SOURCE=1 -D_REENTRANT" \
    SDL_LIBS="-lSDL" SDL_CONFIG=/bin/false >&2
  make -j 4 build/libSDL_mixer.la >&2
)
mkdir -p "$sdk/port-libs/licenses"
mixer=$(ls "$build"/src/build/.libs/libSDL_mixer-1.2.so.0.*)
"$sdk/bin/$triple-strip" -o "$sdk/port-libs/libSDL_mixer-1.2.so.0" "$mixer"
cp "$build/src/debian/copyright" "$sdk/port-libs/licenses/SDL_mixer.txt"
needs=$("$sdk/bin/$triple-readelf" -d "$sdk/port-libs/libSDL_mixer-1.2.so.0" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd ' ')
case " $needs " in
  *mikmod* | *fluid* | *vorbis* | *FLAC* | *mad* | *smpeg*) fail "SDL_mixer still needs $needs" ;;
esac
rm -rf "$build"

# sdl12-compat from trixie's source package (bookworm's is no longer served), the same source the
# desktop's test of it builds. Its CMake wants SDL 2's headers and nothing more: bullseye's
# libsdl2-dev alone, unpacked beside the build, not into the sysroot (Debian keeps one of them,
# _real_SDL_config.h, in the multiarch folder).
build=$sdk/build-compat
rm -rf "$build"
mkdir -p "$build/sdl2"
apt_for bullseye
(cd "$build" && apt-get "${apt_opts[@]}" download libsdl2-dev >&2)
sdl2_dev=$(ls "$build"/libsdl2-dev_*.deb)
dpkg-deb -x "$sdl2_dev" "$build/sdl2"
compat_src=$("$root/ports/common/sdl12-compat-source.sh" "$sdk/sdl12-compat")
compat_version=$(sed -n 's/^sdl12-compat //p' "$sdk/sdl12-compat/source.txt")
echo "arm64-sdk: building sdl12-compat $compat_version against SDL 2" \
  "$(dpkg-deb -f "$sdl2_dev" Version)'s headers" >&2
cmake -S "$compat_src" -B "$build/build" -DCMAKE_BUILD_TYPE=Release -DSDL12TESTS=OFF \
  -DSDL12DEVEL=OFF -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 \
  -DCMAKE_C_COMPILER="$sdk/bin/$triple-gcc" -DCMAKE_FIND_ROOT_PATH="$sysroot" \
  -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY \
  -DSDL2_INCLUDE_DIR="$build/sdl2/usr/include/SDL2" \
  -DCMAKE_C_FLAGS="-isystem $build/sdl2/usr/include/$triple" >&2
cmake --build "$build/build" -j 4 >&2
# Debian ships the library without its run bit, and the port has always carried it so.
"$sdk/bin/$triple-strip" -o "$sdk/port-libs/libSDL-1.2.so.0" "$build/build/libSDL-1.2.so.0"
chmod 644 "$sdk/port-libs/libSDL-1.2.so.0"
cp "$compat_src/debian/copyright" "$sdk/port-libs/licenses/sdl12-compat.txt"
# It finds SDL 2 as the firmwares provide it, and needs nothing a firmware lacks.
grep -q 'libSDL2-2\.0\.so\.0' "$sdk/port-libs/libSDL-1.2.so.0" ||
  fail "sdl12-compat does not look for libSDL2-2.0.so.0"
compat_needs=$("$sdk/bin/$triple-readelf" -d "$sdk/port-libs/libSDL-1.2.so.0" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd ' ')
for lib in $compat_needs; do
  case $lib in
    libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0) ;;
    *) fail "sdl12-compat needs $lib" ;;
  esac
done
rm -rf "$build"

echo "trixie-source sdl12-compat $compat_version" >> "$sdk/packages.new"
echo "$key" > "$sdk/sdk.txt"
mv "$sdk/packages.new" "$sdk/packages.txt"
echo "arm64-sdk: $(wc -l < "$sdk/packages.txt") packages;" \
  "sysroot: libc6 $(awk '$1 == "bullseye" && $2 == "libc6" { print $3 }' "$sdk/packages.txt")," \
  "SDL $(awk '$1 == "bullseye" && $2 == "libsdl1.2debian" { print $3 }' "$sdk/packages.txt");" \
  "port: sdl12-compat $compat_version (needs $compat_needs)," \
  "SDL_mixer (WAV alone, needs $needs); device: SDL2" \
  "$(awk '$1 == "bookworm" && $2 == "libsdl2-2.0-0" { print $3 }' "$sdk/packages.txt")," \
  "sdl12-compat $(awk '$1 == "bookworm" && $2 == "libsdl1.2-compat" { print $3 }' "$sdk/packages.txt")" >&2
echo "$sdk"
