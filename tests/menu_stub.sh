#!/bin/sh
# Stands in for the console's menu program: says how it was started, and exits with 42. A
# script, so that the host runs it in every build, an emulated one too: the game under qemu-user
# hands over through the host's kernel, which cannot run a program built for the handheld.
echo "menu stub: argc=$(($# + 1)) argv0=$0 cwd=$(pwd -P)"
exit 42
