#!/usr/bin/env bash
# Lays out the SDK of the Linux archive (ports/linux/toolchain.cmake) from Debian packages: the
# host's own x86-64 compiler over a Debian bullseye amd64 sysroot, so that what it builds takes
# its symbols from bullseye's glibc 2.31 headers and libraries, which give every function its
# oldest version; the archive's check measures what that comes to (2.17 at most). Beside it what
# the archive bundles and the older userland its test plays in:
#   bin/        x86_64-linux-gnu-gcc and -g++: small wrappers that put the sysroot's C headers,
#               start files and libraries before the host's own (bookworm's, glibc 2.36)
#   sysroot/    bullseye: glibc, SDL 1.2, SDL_mixer 1.2 and X11 headers and libraries, and the
#               headers SDL 2's X11, PulseAudio and ALSA drivers are built with
#   port-libs/  what the archive bundles, built here from Debian's source packages over the
#               sysroot: libSDL-1.2.so.0 (sdl12-compat 1.2.68, trixie's), libSDL_mixer-1.2.so.0
#               with WAV alone, and sdl2/libSDL2-2.0.so.0 (bookworm's SDL 2.26, for systems
#               without one: X11, PulseAudio and ALSA, each loaded at run time), with their
#               licences in port-libs/licenses/
#   userland/   Debian 11 with no SDL at all: glibc, a shell, coreutils and the X client
#               libraries, the older system the archive's test plays the game in
# apt runs with states of its own (sources lists, lists, status and cache inside the folder), so
# the system's apt and dpkg state stay as they were.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/linux/sdk.sh [DIR]
  Lays out the Linux archive's SDK in DIR, default ${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/linux-sdk,
  and prints DIR. A folder that this same script completed is left as it is. Configure against it with
    cmake -DCMAKE_TOOLCHAIN_FILE=ports/linux/toolchain.cmake -DLINUX_SDK=DIR
  The packages picked, with their versions, are listed in DIR/packages.txt.
USAGE
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  -*) usage >&2; exit 2 ;;
esac
[ $# -le 1 ] || { usage >&2; exit 2; }

triple=x86_64-linux-gnu
here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
[ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ] ||
  { echo "linux-sdk: the archive is built on an x86-64 (amd64) Debian" >&2; exit 1; }
"$root/tools/deps.sh" g++ dpkg-dev autotools-dev debian-archive-keyring cmake >&2

sdk=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/linux-sdk}")
. "$root/ports/common/cache-lock.sh"
cache_lock "$sdk" linux-sdk
# packages.txt is written last, once everything else is in place, and sdk.txt says which
# scripts laid it out: an SDK of another version of them is laid out again.
key="linux-sdk.sh $(sha256sum "$0" | cut -d' ' -f1)
sdl12-compat-source.sh $(sha256sum "$root/ports/common/sdl12-compat-source.sh" | cut -d' ' -f1)
debian-source.sh $(sha256sum "$root/ports/common/debian-source.sh" | cut -d' ' -f1)
apt-fetch.sh $(sha256sum "$root/ports/common/apt-fetch.sh" | cut -d' ' -f1)"
if [ -f "$sdk/packages.txt" ] && [ -f "$sdk/sdk.txt" ] && [ "$(cat "$sdk/sdk.txt")" = "$key" ]; then
  echo "$sdk"
  exit 0
fi
rm -f "$sdk/packages.txt" "$sdk/sdk.txt"
mkdir -p "$sdk"
fail() { echo "linux-sdk: $*" >&2; exit 1; }
sysroot=$sdk/sysroot

# apt for amd64 alone (ports/common/apt-fetch.sh). Both fetches are bullseye's, so each has a
# download cache of its own (fetch -n).
apt_arch=amd64 apt_who=linux-sdk
. "$root/ports/common/apt-fetch.sh"

needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd ' '; }

rm -f "$sdk/packages.new"
fetch -n sysroot bullseye "$sysroot" libc6-dev libsdl1.2-dev libsdl-mixer1.2-dev libx11-dev \
  libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxfixes-dev libxss-dev libxinerama-dev \
  libxxf86vm-dev libasound2-dev libpulse-dev libudev-dev libdbus-1-dev
# The older system: what any desktop has, and no SDL. The shell is dash, as Debian's /bin/sh.
fetch -n userland bullseye "$sdk/userland" libc6 libgcc-s1 dash coreutils sed grep libx11-6 \
  libxext6 libxcursor1 libxi6 libxrandr2 libxss1 libxfixes3 libxinerama1 libxxf86vm1
ln -sfn dash "$sdk/userland/bin/sh"
# As an installed system has them: the loader's cache, and the folders a chroot mounts onto
# (play/ for the unpacked archive).
mkdir -p "$sdk/userland/dev" "$sdk/userland/proc" "$sdk/userland/tmp" "$sdk/userland/play"
ldconfig -r "$sdk/userland"
! find "$sdk/userland" -name 'libSDL*' | grep -q . || fail "the older userland holds an SDL"

# The compilers, under the names an SDK's bin/ holds. gcc and g++ take the sysroot's glibc
# headers (-nostdinc, then the compiler's own C++ and builtin headers, then the sysroot's), and
# its crt files and libraries ahead of the host's (-B, -L, -rpath-link).
mkdir -p "$sdk/bin"
for tool in ar nm objcopy objdump ranlib readelf strip; do
  ln -sfn "/usr/bin/$tool" "$sdk/bin/$triple-$tool"
done
for driver in gcc g++; do
  lang=c
  [ "$driver" = gcc ] || lang=c++
  own=$(echo | "/usr/bin/$driver" -x"$lang" -E -v - 2>&1 |
    sed -n '/<\.\.\.> search starts here/,/End of search list/p' | sed '1d;$d' |
    while read -r dir; do
      dir=$(realpath -m "$dir")
      # The host's libc headers are the ones to replace.
      case $dir in
        /usr/include | "/usr/include/$triple" | /usr/local/include) ;;
        *) printf ' -isystem %s' "$dir" ;;
      esac
    done)
  cat > "$sdk/bin/$triple-$driver" <<WRAPPER
#!/bin/sh
# $driver over the bullseye sysroot (ports/linux/sdk.sh).
root=$sysroot
exec /usr/bin/$driver --sysroot="\$root" -nostdinc$own \\
  -isystem "\$root/usr/include/$triple" -isystem "\$root/usr/include" \\
  -B "\$root/usr/lib/$triple/" -L "\$root/lib/$triple" -L "\$root/usr/lib/$triple" \\
  -Wl,-rpath-link,"\$root/lib/$triple" -Wl,-rpath-link,"\$root/usr/lib/$triple" "\$@"
WRAPPER
  chmod +x "$sdk/bin/$triple-$driver"
done
cc=$sdk/bin/$triple-gcc
pkg_env=(PKG_CONFIG_SYSROOT_DIR="$sysroot"
  PKG_CONFIG_LIBDIR="$sysroot/usr/lib/$triple/pkgconfig:$sysroot/usr/lib/pkgconfig:$sysroot/usr/share/pkgconfig")
mkdir -p "$sdk/port-libs/licenses" "$sdk/port-libs/sdl2"

# SDL_mixer with WAV alone, from Debian's source package, against the sysroot's SDL.
build=$sdk/build-mixer
rm -rf "$build"
mkdir -p "$build"
# Bullseye's lists name its source, but the archive no longer serves those files; bookworm's are
# the same 1.2.12 release.
mixer_version=1.2.12-17
"$root/ports/common/debian-source.sh" bookworm "$build" "sdl-mixer1.2=$mixer_version"
src=$build/sdl-mixer1.2
cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$src/build-scripts/"
off=$(cd "$src" && ./configure --help | grep -oE -- '--enable-music-[a-z0-9-]+' | sort -u |
  grep -vx -- '--enable-music-wave' | sed 's/--enable-/--disable-/' | paste -sd ' ')
echo "linux-sdk: building SDL_mixer $mixer_version with $off" >&2
(
  cd "$src"
  # shellcheck disable=SC2086  # one option a word
  ./configure --prefix=/usr --disable-static $off --disable-sdltest CC="$cc" \
    SDL_CFLAGS="-I$sysroot/usr/include/SDL -D_GNU_SOURCE=1 -D_REENTRANT" \
    SDL_LIBS="-lSDL" SDL_CONFIG=/bin/false >&2
  make -j 4 build/libSDL_mixer.la >&2
)
strip -o "$sdk/port-libs/libSDL_mixer-1.2.so.0" "$(ls "$src"/build/.libs/libSDL_mixer-1.2.so.0.*)"
cp "$src/debian/copyright" "$sdk/port-libs/licenses/SDL_mixer.txt"
mixer_needs=$(needed "$sdk/port-libs/libSDL_mixer-1.2.so.0")
case " $mixer_needs " in
  *mikmod* | *fluid* | *vorbis* | *FLAC* | *mad* | *smpeg*) fail "SDL_mixer still needs $mixer_needs" ;;
esac
rm -rf "$build"

# SDL 2 for a system that has none: bookworm's source, its X11, PulseAudio and ALSA drivers
# each loaded at run time from the system's own libraries (SDL's default), so that it needs
# nothing beyond glibc. No Wayland driver: bullseye's Wayland headers are older than SDL 2.26's
# scanner output wants, and XWayland runs it on every Wayland desktop; the system's own SDL 2,
# preferred where there is one, knows that desktop's Wayland.
build=$sdk/build-sdl2
rm -rf "$build"
mkdir -p "$build"
sdl2_version=2.26.5+dfsg-1
"$root/ports/common/debian-source.sh" bookworm "$build" "libsdl2=$sdl2_version"
src=$build/libsdl2
# glibc 2.27 and 2.29 gave libm's exp, log and pow (and their float forms) new versions, which
# bullseye's headers pick; the old ones, in every glibc since 2.2.5, compute the same, and keep
# SDL 2 within glibc 2.17.
cat > "$sdk/old-libm.h" <<'OLD'
__asm__(".symver exp,exp@GLIBC_2.2.5");
__asm__(".symver log,log@GLIBC_2.2.5");
__asm__(".symver pow,pow@GLIBC_2.2.5");
__asm__(".symver exp2,exp2@GLIBC_2.2.5");
__asm__(".symver log2,log2@GLIBC_2.2.5");
__asm__(".symver expf,expf@GLIBC_2.2.5");
__asm__(".symver logf,logf@GLIBC_2.2.5");
__asm__(".symver powf,powf@GLIBC_2.2.5");
__asm__(".symver exp2f,exp2f@GLIBC_2.2.5");
__asm__(".symver log2f,log2f@GLIBC_2.2.5");
OLD
echo "linux-sdk: building SDL 2 $sdl2_version" >&2
(
  cd "$src"
  env "${pkg_env[@]}" ./configure --prefix=/usr --disable-static --disable-rpath CC="$cc" \
    CFLAGS="-O2 -g0 -include $sdk/old-libm.h" \
    --disable-video-wayland --disable-video-kmsdrm --disable-video-vulkan --disable-pipewire \
    --disable-jack --disable-sndio --disable-esd --disable-arts --disable-nas \
    --disable-hidapi-libusb --disable-libsamplerate --enable-x11-shared \
    --enable-pulseaudio-shared --enable-alsa-shared >&2
  env "${pkg_env[@]}" make -j 4 >&2
)
strip -o "$sdk/port-libs/sdl2/libSDL2-2.0.so.0" "$(ls "$src"/build/.libs/libSDL2-2.0.so.0.*)"
cp "$src/debian/copyright" "$sdk/port-libs/licenses/SDL2.txt"
# Its headers, with the configuration this build made, for sdl12-compat's build below.
rm -rf "$sdk/sdl2-include"
mkdir -p "$sdk/sdl2-include"
cp -r "$src/include" "$sdk/sdl2-include/SDL2"
sdl2_needs=$(needed "$sdk/port-libs/sdl2/libSDL2-2.0.so.0")
for lib in $sdl2_needs; do
  case $lib in
    libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0 | librt.so.1) ;;
    *) fail "SDL 2 needs $lib" ;;
  esac
done
for driver in libX11.so.6 libpulse-simple.so.0 libasound.so.2; do
  grep -q "$driver" "$sdk/port-libs/sdl2/libSDL2-2.0.so.0" || fail "SDL 2 does not load $driver"
done
rm -rf "$build"

# sdl12-compat from trixie's source package, the same source the desktop's test of it and the
# PortMaster port build, against the sysroot's compiler and bookworm's SDL 2 headers.
build=$sdk/build-compat
rm -rf "$build"
compat_src=$("$root/ports/common/sdl12-compat-source.sh" "$sdk/sdl12-compat")
compat_version=$(sed -n 's/^sdl12-compat //p' "$sdk/sdl12-compat/source.txt")
echo "linux-sdk: building sdl12-compat $compat_version" >&2
cmake -S "$compat_src" -B "$build/build" -DCMAKE_BUILD_TYPE=Release -DSDL12TESTS=OFF \
  -DSDL12DEVEL=OFF -DCMAKE_C_COMPILER="$cc" -DCMAKE_FIND_ROOT_PATH="$sysroot" \
  -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DSDL2_INCLUDE_DIR="$sdk/sdl2-include/SDL2" >&2
cmake --build "$build/build" -j 4 >&2
# Debian ships the library without its run bit.
strip -o "$sdk/port-libs/libSDL-1.2.so.0" "$build/build/libSDL-1.2.so.0"
chmod 644 "$sdk/port-libs/libSDL-1.2.so.0"
cp "$compat_src/debian/copyright" "$sdk/port-libs/licenses/sdl12-compat.txt"
grep -q 'libSDL2-2\.0\.so\.0' "$sdk/port-libs/libSDL-1.2.so.0" ||
  fail "sdl12-compat does not look for libSDL2-2.0.so.0"
compat_needs=$(needed "$sdk/port-libs/libSDL-1.2.so.0")
for lib in $compat_needs; do
  case $lib in
    libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0) ;;
    *) fail "sdl12-compat needs $lib" ;;
  esac
done
rm -rf "$build"

{
  echo "bookworm-source sdl-mixer1.2 $mixer_version"
  echo "bookworm-source libsdl2 $sdl2_version"
  echo "trixie-source sdl12-compat $compat_version"
} >> "$sdk/packages.new"
echo "$key" > "$sdk/sdk.txt"
mv "$sdk/packages.new" "$sdk/packages.txt"
echo "linux-sdk: $(wc -l < "$sdk/packages.txt") packages; sysroot: libc6" \
  "$(awk '$1 == "bullseye-sysroot" && $2 == "libc6" { print $3 }' "$sdk/packages.txt");" \
  "bundled: sdl12-compat $compat_version (needs $compat_needs), SDL_mixer $mixer_version" \
  "(WAV alone, needs $mixer_needs), SDL 2 $sdl2_version (needs $sdl2_needs)" >&2
echo "$sdk"
