# The handheld's build against a stand-in SDK: Debian's ARM cross compiler and an armel sysroot
# (ports/gp2x/sdk.sh, kept in the user's cache folder), configured with
# ports/gp2x/toolchain.cmake in build-gp2x/, dynamically linked, with the whole suite run under
# qemu-arm.
#   make test-gp2x  first checks that a missing or wrong GP2X_SDK stops the configure step
#                   naming it; then builds, runs the suite headless under the emulator, packs
#                   bubblegrid-gp2x.zip and checks its code (ports/gp2x/check.sh). Part of
#                   `make test`. `make test-arm` is its old name.
# The stand-in is EABI and needs Linux 2.6: it proves the ARM code, not the console's own
# old-ABI toolchain, and nothing built here is run on the console.

# Rules here must not take over the default goal of the Makefile that includes this file.
gp2x_default_goal := $(.DEFAULT_GOAL)

GP2X_PACKAGES := g++-arm-linux-gnueabi qemu-user file
TEST_PACKAGES += $(GP2X_PACKAGES)
TEST_RUNS += test-gp2x

.PHONY: test-gp2x test-gp2x-sdk-errors test-arm

# A configure step without a usable SDK must fail, and its message must name GP2X_SDK: unset,
# a folder that is not there, and a folder with no ARM compiler in it.
gp2x_errors := build-gp2x-sdk-errors
test-gp2x-sdk-errors:
	@ports/common/sdk-errors.sh test-gp2x "ports/gp2x/toolchain.cmake cmake/gp2x.cmake" GP2X_SDK '\(gp2x/toolchain\|common/handheld-target\)' \
	  $(gp2x_errors) "" /nonexistent/sdk "$(CURDIR)/assets"
	rm -rf $(gp2x_errors)

test-gp2x: test-gp2x-sdk-errors
	@tools/deps.sh $(GP2X_PACKAGES)
	@$(call fresh_build,build-gp2x,ports/gp2x/toolchain.cmake)
	sdk=$$(ports/gp2x/sdk.sh) && \
	cmake -S . -B build-gp2x -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=ports/gp2x/toolchain.cmake \
	  -DGP2X_SDK="$$sdk" -DGP2X_TOOLCHAIN_PREFIX=arm-linux-gnueabi- -DGP2X_STATIC=OFF \
	  -DGP2X_EMULATOR="$$sdk/bin/qemu-arm" -DBUBBLEGRID_TESTS=ON
	cmake --build build-gp2x -j $(JOBS)
	cd build-gp2x && $(HEADLESS) $(CTEST)
	cmake --build build-gp2x --target gp2x-check

test-arm: test-gp2x

.DEFAULT_GOAL := $(gp2x_default_goal)
