#!/usr/bin/env bash
# Builds the SDK for the Windows build (ports/windows/toolchain.cmake) from Debian's own sources:
# classic SDL 1.2.15 and SDL_mixer 1.2.12 from their source packages, and GoogleTest from the host's
# googletest package, cross-built with mingw-w64's posix-thread compilers into static libraries in
# one prefix. The sources are fetched by ports/common/debian-source.sh, with an apt state of its
# own, so the system's apt configuration stays as it was.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/windows/sdk.sh [DIR]
  Builds the Windows SDK in DIR, default ${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/windows-sdk,
  and prints DIR. A folder built by this same script from the same package versions is left as
  it is. Configure against it with
    cmake -DCMAKE_TOOLCHAIN_FILE=ports/windows/toolchain.cmake -DWINDOWS_SDK=DIR
  JOBS (environment) sets the build's parallel jobs, default all cores.
  What it was built from is listed in DIR/sdk.txt.
USAGE
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  -*) usage >&2; exit 2 ;;
esac
[ $# -le 1 ] || { usage >&2; exit 2; }

sdl_version=1.2.15+dfsg2-8
mixer_version=1.2.12-17
host=x86_64-w64-mingw32
jobs=${JOBS:-$(nproc)}

here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
"$root/tools/deps.sh" g++-mingw-w64-x86-64-posix dpkg-dev googletest cmake pkg-config >&2

sdk=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/windows-sdk}")
. "$root/ports/common/cache-lock.sh"
cache_lock "$sdk" windows-sdk
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
compiler=$("$host-g++-posix" -dumpversion)
key="libsdl1.2 $sdl_version
sdl-mixer1.2 $mixer_version
googletest $gtest_version
$host-g++-posix $compiler
windows-sdk.sh $(sha256sum "$0" | cut -d' ' -f1)
debian-source.sh $(sha256sum "$root/ports/common/debian-source.sh" | cut -d' ' -f1)"
if [ -f "$sdk/sdk.txt" ] && [ "$(cat "$sdk/sdk.txt")" = "$key" ]; then
  echo "$sdk"
  exit 0
fi
say() { echo "windows-sdk: $*" >&2; }
fail() { say "$*"; exit 1; }

# The folder is built afresh: only an earlier SDK, a broken-off build of one or an empty folder
# may be cleared.
if [ -d "$sdk" ] && [ -n "$(ls -A "$sdk")" ] && [ ! -f "$sdk/sdk.txt" ] && [ ! -d "$sdk/build" ]; then
  fail "$sdk is neither empty nor an SDK that this script built: not clearing it"
fi
rm -rf "$sdk"
work=$sdk/build
mkdir -p "$work"
# Both versions are bookworm's.
"$root/ports/common/debian-source.sh" bookworm "$work" "libsdl1.2=$sdl_version" "sdl-mixer1.2=$mixer_version"
mv "$work/libsdl1.2" "$work/sdl"
mv "$work/sdl-mixer1.2" "$work/mixer"

export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib STRIP=$host-strip
export PKG_CONFIG_LIBDIR=$sdk/lib/pkgconfig PKG_CONFIG_PATH=
# SDL's headers mark every function __declspec(dllexport), for SDL.dll; linked statically, that
# would give the game's executable an export table of SDL's and SDL_mixer's whole API.
export CPPFLAGS=-DDECLSPEC=
common=(--host="$host" --prefix="$sdk" --disable-shared --enable-static)

# Debian's patch keeps -lpthread out of `sdl-config --libs` by writing a bare -lSDL there, which
# also drops -lmingw32 -lSDLmain: no Windows program would link against it. Undone for this build.
say "building SDL ($jobs jobs)"
(cd "$work/sdl" && patch -R -p1 < debian/patches/dont_propagate_lpthread.diff >&2)
# The game writes no file: without the redirection its standard output and error stay the
# process's own (and the tests' output reaches the test runner).
(cd "$work/sdl" && ./configure "${common[@]}" --disable-stdio-redirect --disable-rpath \
  --disable-nasm > configure.log 2>&1) || { tail -30 "$work/sdl/configure.log" >&2; fail "SDL configure failed"; }
make -C "$work/sdl" -j "$jobs" > "$work/sdl/make.log" 2>&1 || { tail -30 "$work/sdl/make.log" >&2; fail "SDL build failed"; }
make -C "$work/sdl" install > "$work/sdl/install.log" 2>&1 || { tail -30 "$work/sdl/install.log" >&2; fail "SDL install failed"; }
# libtool would reorder libSDLmain.a behind libSDL.a from these and break SDL_mixer's link.
rm -f "$sdk"/lib/*.la
# The GUI subsystem is the game's own choice (ports/windows/toolchain.cmake); the tests stay console
# programs, so SDL's flags do not ask for it.
sed -i 's/ -mwindows//g' "$sdk/lib/pkgconfig/sdl.pc" "$sdk/bin/sdl-config"

# Sound effects from WAV files are all the game plays: no music formats, no libraries for them.
say "building SDL_mixer"
(cd "$work/mixer" && ./configure "${common[@]}" --with-sdl-prefix="$sdk" --disable-sdltest \
  --disable-music-cmd --disable-music-wave --disable-music-mod --disable-music-mod-modplug \
  --disable-music-midi --disable-music-timidity-midi --disable-music-native-midi \
  --disable-music-fluidsynth-midi --disable-music-ogg --disable-music-flac --disable-music-mp3 \
  --disable-music-mp3-mad-gpl --disable-smpegtest > configure.log 2>&1) ||
  { tail -30 "$work/mixer/configure.log" >&2; fail "SDL_mixer configure failed"; }
make -C "$work/mixer" -j "$jobs" > "$work/mixer/make.log" 2>&1 || { tail -30 "$work/mixer/make.log" >&2; fail "SDL_mixer build failed"; }
make -C "$work/mixer" install > "$work/mixer/install.log" 2>&1 || { tail -30 "$work/mixer/install.log" >&2; fail "SDL_mixer install failed"; }
rm -f "$sdk"/lib/*.la

# GoogleTest for the suite, from the sources Debian's googletest package installs.
say "building GoogleTest $gtest_version"
cmake -S /usr/src/googletest -B "$work/gtest" -DCMAKE_SYSTEM_NAME=Windows \
  -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_RC_COMPILER="$host-windres" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$sdk" -DBUILD_GMOCK=OFF \
  -DBUILD_SHARED_LIBS=OFF > "$work/gtest.log" 2>&1 || { tail -30 "$work/gtest.log" >&2; fail "GoogleTest configure failed"; }
cmake --build "$work/gtest" -j "$jobs" >> "$work/gtest.log" 2>&1 || { tail -30 "$work/gtest.log" >&2; fail "GoogleTest build failed"; }
cmake --install "$work/gtest" >> "$work/gtest.log" 2>&1 || { tail -30 "$work/gtest.log" >&2; fail "GoogleTest install failed"; }

for lib in libSDL.a libSDLmain.a libSDL_mixer.a libgtest.a libgtest_main.a; do
  [ -f "$sdk/lib/$lib" ] || fail "$lib was not built"
done
rm -rf "$work"
echo "$key" > "$sdk/sdk.txt"
say "$(pkg-config --modversion sdl) and SDL_mixer $(pkg-config --modversion SDL_mixer) in $sdk:" \
  "$(pkg-config --libs sdl SDL_mixer)"
echo "$sdk"
