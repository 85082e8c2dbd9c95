#!/usr/bin/env bash
# usage: tools/sdk-errors.sh LEG TOOLCHAIN VARIABLE FILES SCRATCH SDK...
# Configures the tree once per SDK with cmake/TOOLCHAIN.cmake and VARIABLE set to that SDK ("" for
# none; VARIABLE is unset in the environment), each in SCRATCH/build. Every configure step must
# fail, and the CMake error it stops at, in a file matching FILES (a grep pattern of names of
# cmake/*.cmake), must name VARIABLE. LEG names the make target in what it prints.
set -euo pipefail
[ $# -ge 6 ] || { echo "usage: tools/sdk-errors.sh LEG TOOLCHAIN VARIABLE FILES SCRATCH SDK..." >&2; exit 2; }
leg=$1 toolchain=$2 variable=$3 files=$4 scratch=$5
shift 5
for sdk in "$@"; do
  rm -rf "$scratch/build"
  if out=$(env -u "$variable" cmake -S . -B "$scratch/build" \
      -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain.cmake" -D"$variable=$sdk" 2>&1); then
    echo "$leg: configured with $variable='$sdk'"
    exit 1
  fi
  if ! echo "$out" | grep -A4 "^CMake Error at .*$files\.cmake" | grep -q "$variable"; then
    echo "$out"
    echo "$leg: the error with $variable='$sdk' does not name it"
    exit 1
  fi
  echo "$leg: $variable='$sdk' stops the configure step, naming it"
done
