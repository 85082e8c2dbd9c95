#!/usr/bin/env bash
# usage: ports/common/sdk-errors.sh LEG TOOLCHAINS VARIABLE FILES SCRATCH SDK...
# Configures the tree once per SDK and toolchain file (TOOLCHAINS: the port's
# ports/PORT/toolchain.cmake, and its old path in cmake/, which must still lead there) with
# VARIABLE set to that SDK ("" for none; VARIABLE is unset in the environment), each in
# SCRATCH/build. Every configure step must fail, and the CMake error it stops at, in a file
# matching FILES (a grep pattern of paths under ports/, without .cmake), must name VARIABLE.
# LEG names the make target in what it prints.
set -euo pipefail
[ $# -ge 6 ] || { echo "usage: ports/common/sdk-errors.sh LEG TOOLCHAINS VARIABLE FILES SCRATCH SDK..." >&2; exit 2; }
leg=$1 toolchains=$2 variable=$3 files=$4 scratch=$5
shift 5
for sdk in "$@"; do
  for toolchain in $toolchains; do
    rm -rf "$scratch/build"
    if out=$(env -u "$variable" cmake -S . -B "$scratch/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -D"$variable=$sdk" 2>&1); then
      echo "$leg: configured with $toolchain and $variable='$sdk'"
      exit 1
    fi
    if ! echo "$out" | grep -A4 "^CMake Error at .*$files\.cmake" | grep -q "$variable"; then
      echo "$out"
      echo "$leg: the error with $toolchain and $variable='$sdk' does not name it"
      exit 1
    fi
  done
  echo "$leg: $variable='$sdk' stops the configure step, naming it ($toolchains)"
done
