#!/usr/bin/env bash
# Debian packages of one architecture, fetched by apt on a state of its own and unpacked into a
# folder, for the SDKs that lay out a sysroot beside the host's own compiler: PortMaster's
# (arm64) and the Linux archive's (amd64). The system's apt and dpkg state stay as they were.
#
# Sourced after the script has set sdk (the SDK's folder), apt_arch (the one architecture apt
# sees), apt_who (its messages' prefix) and, where it builds from source with apt-get source,
# apt_source_suite (the suite whose sources list also carries a deb-src line). It gives:
#   apt_for SUITE   sets apt_opts for the state $sdk/apt-SUITE
#   fetch [-n NAME] SUITE DEST PACKAGE...
#                   downloads the packages and what they depend on, unpacks them into DEST (not
#                   installed: no maintainer scripts, dpkg's database untouched) and lists them
#                   in $sdk/packages.new as "SUITE PACKAGE VERSION". With -n, the download cache
#                   is NAME's own and the list says SUITE-NAME: two fetches from one suite then
#                   unpack only what each asked for.
# The suites' security archive is left out: the pinned mirrors here serve its lists but not its
# files.

# shellcheck disable=SC2154  # sdk, apt_arch and apt_who are the sourcing script's
apt_fetch_keyring=/usr/share/keyrings/debian-archive-keyring.gpg
apt_fetch_archive=$("$(dirname "${BASH_SOURCE[0]}")/apt-archive.sh") || exit 1

apt_for() {
  local suite=$1 state=$sdk/apt-$1 keyring=$apt_fetch_keyring archive=$apt_fetch_archive
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/preferences.d"
  [ -f "$state/status" ] || : > "$state/status"
  {
    echo "deb [signed-by=$keyring] $archive $suite main"
    echo "deb [signed-by=$keyring] $archive $suite-updates main"
    [ "$suite" != "${apt_source_suite:-}" ] || echo "deb-src [signed-by=$keyring] $archive $suite main"
  } > "$state/sources.list"
  apt_opts=(-q -o APT::Architecture="$apt_arch" -o APT::Architectures::="$apt_arch"
    -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status"
    -o Dir::Cache="$state/cache" -o Dir::Etc::SourceList="$state/sources.list"
    -o Dir::Etc::SourceParts="$state/sources.list.d" -o Dir::Etc::Preferences="$state/preferences"
    -o Dir::Etc::PreferencesParts="$state/preferences.d")
  if [ "$(id -u)" -eq 0 ]; then
    # apt's download user cannot reach a folder in root's home; it would fall back to root anyway.
    apt_opts+=(-o APT::Sandbox::User=root)
  fi
}

fetch() {
  local name=
  if [ "$1" = -n ]; then
    name=$2
    shift 2
  fi
  local suite=$1 dest=$2
  shift 2
  apt_for "$suite"
  local cache=$sdk/apt-$suite/cache label=$suite
  if [ -n "$name" ]; then
    cache=$sdk/apt-$suite/cache-$name label=$suite-$name
    mkdir -p "$cache/archives/partial"
    apt_opts+=(-o Dir::Cache="$cache")
  fi
  echo "$apt_who: fetching $* and what they depend on from $suite" >&2
  apt-get "${apt_opts[@]}" update >&2
  apt-get "${apt_opts[@]}" install --download-only --no-install-recommends -y "$@" >&2
  # A run broken off before a newer list came would leave superseded files among the downloads.
  apt-get "${apt_opts[@]}" autoclean >&2
  local debs=("$cache"/archives/*.deb)
  rm -rf "$dest"
  mkdir -p "$dest"
  printf '%s\n' "${debs[@]}" | xargs -P 8 -I{} dpkg-deb -x {} "$dest"
  # Absolute links would leave the tree for the host's own files: point them inside.
  find "$dest" -type l -lname '/*' | while read -r link; do
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$dest$(readlink "$link")")" "$link"
  done
  for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package Version | paste -sd ' '; done |
    sed "s/^Package: \(.*\) Version: \(.*\)\$/$label \1 \2/" | sort >> "$sdk/packages.new"
}
