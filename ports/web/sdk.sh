#!/usr/bin/env bash
# Builds the SDK for the browser build (ports/web/toolchain.cmake) from Debian's own sources, with
# Debian's emscripten: SDL 2 from bookworm's libsdl2 source package, the SDL 1.2 on top of it from
# trixie's sdl12-compat (ports/common/sdl12-compat-source.sh), SDL_mixer 1.2 from bookworm's
# sdl-mixer1.2 for WAV only, and GoogleTest from the host's googletest package, all static, no
# threads, in one prefix. The sources are fetched by ports/common/debian-source.sh, with an apt
# state of its own, so the system's apt setup stays as it was.
#
# Where the web differs from a Linux build of the same sources:
#  - Debian's emcc finds its JavaScript modules only through NODE_PATH=/usr/share/nodejs.
#  - sdl12-compat finds SDL 2 at run time by name (dlopen, then each SDL_* symbol), and exports
#    the same SDL_* names itself. Linked statically into one wasm module, the two would clash:
#    SDL 2 is built with every name of its API renamed SDL2_* (a header made here from its own
#    list of entry points, src/dynapi/SDL_dynapi_procs.h), and sdl12-compat is patched
#    (sdl12-compat-static.patch beside this script) to bind its table to those names directly.
#  - The game's tick runs from a timer's callback while its loop sleeps. SDL 2.26 without threads
#    touches a timer's entry after its callback, which may have removed the timer and freed it,
#    and sleeps after each present, a second sleep inside the first (sdl2-web.patch beside this
#    script mends both).
#  - The page's weight is what a player waits for: everything is built -Oz and as bitcode
#    (-flto), so that the game's link optimises across the libraries, and what the game never
#    calls is left out: of SDL 2, the YUV formats, RLE surfaces, the blitters from palette
#    surfaces (the game has none), the blending blitters, the RGB 565 tables and the generated
#    blitters (the general blitter serves what they did, the game's copies and colour-keyed
#    blits keep their own), the blits to palette and 10-bit surfaces, the touch gestures, the
#    IMA ADPCM decoder (the game's ADPCM is Microsoft's), the resampler's 20 KB filter table
#    (computed at its first use instead) and all of the software renderer but clearing and
#    copying (sdl2-lean.patch, which also keeps two thread functions renamed); of sdl12-compat,
#    the CD-ROM emulation and its MP3 decoder (sdl12-compat-web.patch).
#  - SDL_mixer 1.2.12's config.sub predates wasm32-unknown-emscripten: the system's newer one
#    (autotools-dev) replaces it.
#  - The archives are linked by path: -lSDL and -lSDL2 would pick emscripten's own JavaScript
#    ports. The .pc files written here name them so.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/web/sdk.sh [DIR]
  Builds the browser SDK in DIR, default ${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/web-sdk,
  and prints DIR. A folder built by this same script from the same package versions is left as
  it is. Configure against it with
    cmake -DCMAKE_TOOLCHAIN_FILE=ports/web/toolchain.cmake -DWEB_SDK=DIR
  JOBS (environment) sets the build's parallel jobs, default all cores.
  What it was built from is listed in DIR/sdk.txt.
USAGE
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  -*) usage >&2; exit 2 ;;
esac
[ $# -le 1 ] || { usage >&2; exit 2; }

sdl2_version=2.26.5+dfsg-1
mixer_version=1.2.12-17
jobs=${JOBS:-$(nproc)}

here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
"$root/tools/deps.sh" emscripten binaryen dpkg-dev autotools-dev googletest cmake make >&2
export NODE_PATH=/usr/share/nodejs

sdk=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/web-sdk}")
. "$root/ports/common/cache-lock.sh"
cache_lock "$sdk" web-sdk
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
compat_version=$(sed -n 's/^version=//p' "$root/ports/common/sdl12-compat-source.sh")
key="libsdl2 $sdl2_version
sdl12-compat $compat_version
sdl-mixer1.2 $mixer_version
googletest $gtest_version
emscripten $emscripten_version
sdl12-compat-source.sh $(sha256sum "$root/ports/common/sdl12-compat-source.sh" | cut -d' ' -f1)
debian-source.sh $(sha256sum "$root/ports/common/debian-source.sh" | cut -d' ' -f1)
sdl12-compat-static.patch $(sha256sum "$here/sdl12-compat-static.patch" | cut -d' ' -f1)
sdl2-web.patch $(sha256sum "$here/sdl2-web.patch" | cut -d' ' -f1)
sdl2-lean.patch $(sha256sum "$here/sdl2-lean.patch" | cut -d' ' -f1)
sdl12-compat-web.patch $(sha256sum "$here/sdl12-compat-web.patch" | cut -d' ' -f1)
web-sdk.sh $(sha256sum "$0" | cut -d' ' -f1)"
if [ -f "$sdk/sdk.txt" ] && [ "$(cat "$sdk/sdk.txt")" = "$key" ]; then
  echo "$sdk"
  exit 0
fi
say() { echo "web-sdk: $*" >&2; }
fail() { say "$*"; exit 1; }
started=$SECONDS

# The folder is built afresh: only an earlier SDK, a broken-off build of one or an empty folder
# may be cleared.
if [ -d "$sdk" ] && [ -n "$(ls -A "$sdk")" ] && [ ! -f "$sdk/sdk.txt" ] && [ ! -d "$sdk/build" ]; then
  fail "$sdk is neither empty nor an SDK that this script built: not clearing it"
fi
rm -rf "$sdk"
work=$sdk/build
mkdir -p "$work"
"$root/ports/common/debian-source.sh" bookworm "$work" "libsdl2=$sdl2_version" "sdl-mixer1.2=$mixer_version"
sdl2=$work/libsdl2
mixer=$work/sdl-mixer1.2
(cd "$sdl2" && patch -p1 < "$here/sdl2-web.patch" >&2 && patch -p1 < "$here/sdl2-lean.patch" >&2)
compat=$("$root/ports/common/sdl12-compat-source.sh" "$work/compat")

# -Oz throughout, and the C libraries as bitcode. GoogleTest stays machine code: its static
# objects' destructors, once compiled at link time, need a runtime function that emscripten
# 3.1.6 would no longer include.
export CFLAGS="-Oz -flto" CXXFLAGS="-Oz"
log() { "$@" > "$work/step.log" 2>&1 || { tail -40 "$work/step.log" >&2; fail "failed: $*"; }; }

# SDL 2's API renamed SDL2_*, its own internal calls included.
rename=$sdk/include/sdl2-rename.h
mkdir -p "$sdk/include" "$sdk/lib/pkgconfig"
{
  echo "/* SDL 2's entry points renamed, so that sdl12-compat may export the SDL_* names. */"
  echo "#define SDL2_RENAMED 1"
  sed -n 's/^SDL_DYNAPI_PROC([^,]*,\(SDL_[A-Za-z0-9_]*\),.*/#define \1 SDL2_\1/p' \
    "$sdl2/src/dynapi/SDL_dynapi_procs.h" | sed 's/ SDL2_SDL_/ SDL2_/' | sort -u
} > "$rename"
[ "$(grep -c '^#define' "$rename")" -gt 700 ] || fail "too few SDL 2 entry points in $rename"

# SDL 2: what sdl12-compat uses of it and the browser has (video, events, audio, timers, the
# Gamepad API as joysticks); no threads, no renderer but the software one, nothing else. Of
# SDL's own footprint switches (SDL_internal.h) only those the game's blits do without.
lean="-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_1=0"
lean+=" -DSDL_HAVE_BLIT_A=0 -DSDL_HAVE_BLIT_N_RGB565=0 -DSDL_HAVE_BLIT_AUTO=0"
lean+=" -DSDL_RENDER_SW_CLEAR_AND_COPY_ONLY=1 -DSDL_RESAMPLER_FILTER_AT_RUN_TIME=1 -DSDL_NO_GESTURES=1"
lean+=" -DSDL_BLIT_N_TRUE_COLOUR_ONLY=1 -DSDL_WAVE_NO_IMA_ADPCM=1"
say "building SDL 2 ($jobs jobs)"
log emcmake cmake -S "$sdl2" -B "$work/sdl2-build" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_INSTALL_PREFIX="$sdk" -DCMAKE_C_FLAGS="$CFLAGS $lean -include $rename" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF \
  -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
  -DSDL_FILESYSTEM=OFF -DSDL_LOADSO=OFF -DSDL_CPUINFO=ON -DSDL_HIDAPI=OFF \
  -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_RENDER=ON -DSDL_VIDEO_RENDER_OGL_ES2=OFF \
  -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=ON -DSDL_OFFSCREEN=OFF \
  -DSDL_ASSERTIONS=disabled -DSDL_DYNAPI=OFF
log cmake --build "$work/sdl2-build" -j "$jobs"
log cmake --install "$work/sdl2-build"
rm -rf "$sdk/lib/cmake" "$sdk/share" "$sdk/bin" "$sdk/lib/pkgconfig/sdl2.pc"

# sdl12-compat, bound to the renamed SDL 2: one source file, built as an archive.
say "building sdl12-compat $compat_version"
(cd "$compat" && patch -p1 < "$here/sdl12-compat-static.patch" >&2 &&
  patch -p1 < "$here/sdl12-compat-web.patch" >&2)
mkdir -p "$work/compat-build" "$sdk/include/SDL"
log emcc $CFLAGS -c "$compat/src/SDL12_compat.c" -o "$work/compat-build/SDL12_compat.o" \
  -DSDL12COMPAT_STATIC_SDL2 -DSDL12COMPAT_NO_CDROM_AUDIO -I"$sdk/include/SDL2"
log emar rcs "$sdk/lib/libSDL.a" "$work/compat-build/SDL12_compat.o"
cp "$compat"/include/SDL/*.h "$sdk/include/SDL/"
cp "$compat/LICENSE.txt" "$sdk/LICENSE.sdl12-compat.txt"
cp "$sdl2/LICENSE.txt" "$sdk/LICENSE.SDL2.txt"
cat > "$sdk/lib/pkgconfig/sdl.pc" <<PC
prefix=$sdk
Name: sdl12_compat
Description: SDL 1.2 on SDL 2, static, for the browser
Version: $compat_version
Cflags: -I\${prefix}/include/SDL -D_GNU_SOURCE=1
Libs: \${prefix}/lib/libSDL.a \${prefix}/lib/libSDL2.a
PC
# SDL_mixer's configure asks sdl-config.
mkdir -p "$sdk/bin"
cat > "$sdk/bin/sdl-config" <<CONFIG
#!/bin/sh
# sdl12-compat for the browser, as SDL_mixer's configure asks it.
for arg in "\$@"; do
  case "\$arg" in
    --version) echo $compat_version | cut -d- -f1 ;;
    --cflags) echo "-I$sdk/include/SDL -D_GNU_SOURCE=1" ;;
    --libs|--static-libs) echo "$sdk/lib/libSDL.a $sdk/lib/libSDL2.a" ;;
    --prefix|--exec-prefix) echo "$sdk" ;;
  esac
done
CONFIG
chmod +x "$sdk/bin/sdl-config"

# Sound effects from WAV files are all the game plays: no music formats, no libraries for them.
say "building SDL_mixer $mixer_version"
cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$mixer/build-scripts/"
(cd "$mixer" && log emconfigure ./configure --host=wasm32-unknown-emscripten \
  --prefix="$sdk" --disable-shared --enable-static --with-sdl-prefix="$sdk" --disable-sdltest \
  --disable-music-cmd --disable-music-wave --disable-music-mod --disable-music-mod-modplug \
  --disable-music-midi --disable-music-timidity-midi --disable-music-native-midi \
  --disable-music-fluidsynth-midi --disable-music-ogg --disable-music-flac --disable-music-mp3 \
  --disable-music-mp3-mad-gpl --disable-smpegtest)
# The library and its header alone: its sample programs would need SDL linked by name.
log emmake make -C "$mixer" build
log emmake make -C "$mixer" -j "$jobs" build/libSDL_mixer.la
log emmake make -C "$mixer" install-hdrs install-lib
rm -f "$sdk"/lib/*.la
cp "$mixer/COPYING" "$sdk/LICENSE.SDL_mixer.txt"
cat > "$sdk/lib/pkgconfig/SDL_mixer.pc" <<PC
prefix=$sdk
Name: SDL_mixer
Description: SDL_mixer 1.2, WAV only, static, for the browser
Version: $(echo "$mixer_version" | cut -d- -f1)
Requires: sdl
Cflags: -I\${prefix}/include/SDL
Libs: \${prefix}/lib/libSDL_mixer.a
PC

# GoogleTest for the suite, from the sources Debian's googletest package installs.
say "building GoogleTest $gtest_version"
log emcmake cmake -S /usr/src/googletest -B "$work/gtest" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_INSTALL_PREFIX="$sdk" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF \
  -Dgtest_disable_pthreads=ON
log cmake --build "$work/gtest" -j "$jobs"
log cmake --install "$work/gtest"

for lib in libSDL2.a libSDL.a libSDL_mixer.a libgtest.a libgtest_main.a; do
  [ -f "$sdk/lib/$lib" ] || fail "$lib was not built"
done
rm -rf "$work"
echo "$key" > "$sdk/sdk.txt"
say "built in $((SECONDS - started)) s: $(ls "$sdk/lib"/*.a | xargs -n1 basename | tr '\n' ' ')"
echo "$sdk"
