# The handheld's build against a stand-in SDK: Debian's ARM cross compiler and an armel sysroot
# (tools/armel-sdk.sh, kept in the user's cache folder), configured with cmake/gp2x.cmake in
# build-arm/, dynamically linked, with the whole suite run under qemu-arm.
#   make test-arm   builds, runs the suite headless under the emulator, packs
#                   bubblegrid-gp2x.zip and checks its code (tools/gp2x-check.sh). Part of
#                   `make test`.
# The stand-in is EABI and needs Linux 2.6: it proves the ARM code, not the console's own
# old-ABI toolchain, and nothing built here is run on the console.

# Rules here must not take over the default goal of the Makefile that includes this file.
arm_default_goal := $(.DEFAULT_GOAL)

ARM_PACKAGES := g++-arm-linux-gnueabi qemu-user file
TEST_PACKAGES += $(ARM_PACKAGES)
TEST_RUNS += test-arm

.PHONY: test-arm

test-arm:
	@tools/deps.sh $(ARM_PACKAGES)
	sdk=$$(tools/armel-sdk.sh) && \
	cmake -S . -B build-arm -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x.cmake \
	  -DGP2X_SDK="$$sdk" -DGP2X_TOOLCHAIN_PREFIX=arm-linux-gnueabi- -DGP2X_STATIC=OFF \
	  -DGP2X_EMULATOR="$$sdk/bin/qemu-arm" -DBUBBLEGRID_TESTS=ON
	cmake --build build-arm -j $(JOBS)
	cd build-arm && $(HEADLESS) $(CTEST)
	cmake --build build-arm --target gp2x-check

.DEFAULT_GOAL := $(arm_default_goal)
