# The build for the JZ47xx handhelds running OpenDingux or RetroFW, against a stand-in SDK:
# Debian's MIPS cross compiler and a mipsel sysroot (tools/mipsel-sdk.sh, kept in the user's
# cache folder), configured with cmake/opendingux.cmake in build-mips/, with the whole suite run
# under qemu-mipsel.
#   make test-mips     first checks that a missing or wrong OPENDINGUX_SDK stops the configure
#                      step naming it; then builds, runs the suite headless under the emulator,
#                      packs build-mips/bubblegrid.opk and checks it (tools/opk-check.sh). Part
#                      of `make test`.
#   make package-opk   bubblegrid.opk here, built in build-opk/ against the SDK in OPENDINGUX_SDK
#                      (make or environment variable; build-opk/ starts afresh when it changes);
#                      without one, against the stand-in, for trying the package's shape only:
#                      that build does not run on a device.
# The stand-in is Debian's glibc and MIPS32r2 userland under qemu-user: it proves the game's MIPS
# code and the package, not the firmwares' C library or their kernels.

# Rules here must not take over the default goal of the Makefile that includes this file.
mips_default_goal := $(.DEFAULT_GOAL)

OPK_PACKAGES := squashfs-tools desktop-file-utils file
MIPS_PACKAGES := g++-mipsel-linux-gnu qemu-user $(OPK_PACKAGES)
TEST_PACKAGES += $(MIPS_PACKAGES)
TEST_RUNS += test-mips

.PHONY: test-mips test-mips-sdk-errors package-opk clean-opk

# A configure step without a usable SDK must fail, and its message must name OPENDINGUX_SDK:
# unset, a folder that is not there, a folder with no MIPS compiler in it, and one with a
# compiler but no sysroot.
mips_errors := build-mips-sdk-errors
test-mips-sdk-errors:
	@rm -rf $(mips_errors) && mkdir -p $(mips_errors)/no-sysroot/bin && \
	touch $(mips_errors)/no-sysroot/bin/mipsel-linux-gnu-g++
	@tools/sdk-errors.sh test-mips opendingux OPENDINGUX_SDK opendingux $(mips_errors) \
	  "" /nonexistent/sdk "$(CURDIR)/assets" "$(CURDIR)/$(mips_errors)/no-sysroot"
	rm -rf $(mips_errors)

test-mips: test-mips-sdk-errors
	@tools/deps.sh $(MIPS_PACKAGES)
	sdk=$$(tools/mipsel-sdk.sh) && \
	cmake -S . -B build-mips -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/opendingux.cmake \
	  -DOPENDINGUX_SDK="$$sdk" -DOPENDINGUX_EMULATOR="$$sdk/bin/qemu-mipsel" -DBUBBLEGRID_TESTS=ON
	cmake --build build-mips -j $(JOBS)
	cd build-mips && $(HEADLESS) $(CTEST)
	cmake --build build-mips --target opk-check

package-opk:
	@tools/deps.sh $(OPK_PACKAGES)
	@if [ -z "$(OPENDINGUX_SDK)" ]; then \
	  tools/deps.sh g++-mipsel-linux-gnu qemu-user && \
	  echo "package-opk: no OPENDINGUX_SDK given: building against the stand-in SDK; this OPK is" \
	    "Debian's glibc build and does not run on a device"; \
	fi
	sdk="$(OPENDINGUX_SDK)" && sdk=$${sdk:-$$(tools/mipsel-sdk.sh)} && \
	{ grep -qxF "OPENDINGUX_SDK:PATH=$$sdk" build-opk/CMakeCache.txt 2>/dev/null || rm -rf build-opk; } && \
	cmake -S . -B build-opk -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=cmake/opendingux.cmake \
	  -DOPENDINGUX_SDK="$$sdk" -DBUBBLEGRID_TESTS=OFF
	cmake --build build-opk -j $(JOBS) --target opk-check
	cp build-opk/bubblegrid.opk .

clean: clean-opk
clean-opk:
	rm -f bubblegrid.opk

.DEFAULT_GOAL := $(mips_default_goal)
