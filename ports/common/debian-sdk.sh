#!/usr/bin/env bash
# Lays out a stand-in for a handheld's SDK from Debian packages, shaped as the toolchain files
# expect one: the host's cross compiler for ARCH and its qemu-user program in bin/, and a sysroot
# of Debian's SDL 1.2.15, SDL_mixer, GoogleTest and C/C++ runtime for ARCH in sysroot/. armel
# stands in for the GP2X's SDK (ports/gp2x/toolchain.cmake), mipsel for OpenDingux's and RetroFW's
# (ports/opk/toolchain.cmake). The packages are fetched by apt with a state of its own (lists,
# status and cache inside the folder, no foreign architecture added), so the system's apt and
# dpkg state stay as they were; only the cross compiler and qemu-user are installed as ordinary
# host packages, through tools/deps.sh.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ports/common/debian-sdk.sh ARCH [DIR]
  ARCH is armel or mipsel. Lays out the stand-in SDK in DIR, default
  ${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/ARCH-sdk, and prints DIR. A folder that is already
  complete is left as it is. Configure against it with
    armel:  cmake -DCMAKE_TOOLCHAIN_FILE=ports/gp2x/toolchain.cmake -DGP2X_SDK=DIR \
                  -DGP2X_TOOLCHAIN_PREFIX=arm-linux-gnueabi- -DGP2X_STATIC=OFF -DGP2X_EMULATOR=DIR/bin/qemu-arm
    mipsel: cmake -DCMAKE_TOOLCHAIN_FILE=ports/opk/toolchain.cmake -DOPK_SDK=DIR \
                  -DOPK_EMULATOR=DIR/bin/qemu-mipsel
  The packages picked, with their versions, are listed in DIR/packages.txt.
USAGE
}
case "${1:-}" in
  --help) usage; exit 0 ;;
  armel) triple=arm-linux-gnueabi qemu=qemu-arm ;;
  mipsel) triple=mipsel-linux-gnu qemu=qemu-mipsel ;;
  *) usage >&2; exit 2 ;;
esac
arch=$1
shift
case "${1:-}" in
  --help) usage; exit 0 ;;
  -*) usage >&2; exit 2 ;;
esac
[ $# -le 1 ] || { usage >&2; exit 2; }

here=$(dirname "$(realpath "$0")")
root=$(realpath "$here/../..")
"$root/tools/deps.sh" "g++-$triple" qemu-user >&2

sdk=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/bubblegrid/$arch-sdk}")
. "$here/cache-lock.sh"
cache_lock "$sdk" "$arch-sdk"
if [ -f "$sdk/packages.txt" ]; then
  echo "$sdk"
  exit 0
fi

# The compilers and binary tools, under the names an SDK's bin/ holds.
mkdir -p "$sdk/bin"
for tool in gcc g++ cpp ar as ld nm objcopy objdump ranlib readelf strip; do
  ln -sfn "/usr/bin/$triple-$tool" "$sdk/bin/$triple-$tool"
done
ln -sfn "/usr/bin/$qemu" "$sdk/bin/$qemu"

# apt on the system's sources, for ARCH alone, with lists, status and downloads of its own.
state=$sdk/apt
mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
: > "$state/status"
apt_opts=(-q -o APT::Architecture="$arch" -o APT::Architectures::="$arch"
  -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status"
  -o Dir::Cache="$state/cache")
if [ "$(id -u)" -eq 0 ]; then
  # apt's download user cannot reach a folder in root's home; it would fall back to root anyway.
  apt_opts+=(-o APT::Sandbox::User=root)
fi
packages=(libsdl1.2-dev libsdl-mixer1.2-dev libgtest-dev libstdc++6 libc6-dev)
echo "$arch-sdk: fetching ${packages[*]} and what they depend on for $arch" >&2
apt-get "${apt_opts[@]}" update >&2
apt-get "${apt_opts[@]}" install --download-only --no-install-recommends -y "${packages[@]}" >&2
# A run broken off before a newer list came would leave superseded files among the downloads.
apt-get "${apt_opts[@]}" autoclean >&2

# Unpacked, not installed: no maintainer scripts run and dpkg's database is not touched.
debs=("$state"/cache/archives/*.deb)
rm -rf "$sdk/sysroot"
mkdir -p "$sdk/sysroot"
printf '%s\n' "${debs[@]}" | xargs -P 8 -I{} dpkg-deb -x {} "$sdk/sysroot"

# Absolute links would leave the sysroot for the host's own files: point them inside.
find "$sdk/sysroot" -type l -lname '/*' | while read -r link; do
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sdk/sysroot$(readlink "$link")")" "$link"
done

list=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package Version | paste -sd ' '; done |
  sed 's/^Package: \(.*\) Version: \(.*\)$/\1 \2/' | sort)
version() { awk -v p="$1" '$1 == p { print $2 }' <<<"$list"; }
fail() { echo "$arch-sdk: $*" >&2; exit 1; }

# The SDL must be the classic 1.2.15 library the handhelds have, not the SDL 2 compatibility one.
case "$(version libsdl1.2debian)" in
  1.2.15*) ;;
  *) fail "expected classic SDL 1.2.15 (libsdl1.2debian), got: $(grep -i sdl1.2 <<<"$list" | paste -sd ' ')" ;;
esac
# What the cross compiler builds against must be no older than its own runtime.
for pair in "libstdc++6:libstdc++6-$arch-cross" "libc6:libc6-$arch-cross"; do
  picked=$(version "${pair%%:*}")
  cross=$(dpkg-query -W -f='${Version}' "${pair#*:}" 2>/dev/null || true)
  [ -n "$picked" ] || fail "${pair%%:*} was not fetched"
  if [ -n "$cross" ] && ! dpkg --compare-versions "$picked" ge "${cross%cross*}"; then
    fail "$arch ${pair%%:*} $picked is older than the cross compiler's $cross"
  fi
done

echo "$list" > "$sdk/packages.txt"
echo "$arch-sdk: $(wc -l <<<"$list") packages, $(du -sh "$state/cache/archives" | cut -f1) of them;" \
  "SDL $(version libsdl1.2debian), SDL_mixer $(version libsdl-mixer1.2)," \
  "libstdc++6 $(version libstdc++6), libc6 $(version libc6), GoogleTest $(version libgtest-dev)" >&2
echo "$sdk"
