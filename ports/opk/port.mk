# The build for the JZ47xx handhelds running OpenDingux or RetroFW, against a stand-in SDK:
# Debian's MIPS cross compiler and a mipsel sysroot (ports/opk/sdk.sh, kept in the user's
# cache folder), configured with ports/opk/toolchain.cmake in build-opk/, with the whole suite
# run under qemu-mipsel.
#   make test-opk      first checks that a missing or wrong OPK_SDK stops the configure
#                      step naming it; then builds, runs the suite headless under the emulator,
#                      packs build-opk/bubblegrid.opk and checks it (ports/opk/check.sh). Part
#                      of `make test`. `make test-mips` is its old name.
#   make package-opk   bubblegrid.opk here, built in build-opk-package/ against the SDK in
#                      OPK_SDK (make or environment variable; the old name OPENDINGUX_SDK is
#                      read too; build-opk-package/ starts afresh when it changes); without
#                      one, against the stand-in, for trying the package's shape only: that
#                      build does not run on a device.
# The stand-in is Debian's glibc and MIPS32r2 userland under qemu-user: it proves the game's MIPS
# code and the package, not the firmwares' C library or their kernels.

# Rules here must not take over the default goal of the Makefile that includes this file.
opk_default_goal := $(.DEFAULT_GOAL)

OPK_SDK ?= $(OPENDINGUX_SDK)
OPK_PACKAGES := squashfs-tools desktop-file-utils file
OPK_TEST_PACKAGES := g++-mipsel-linux-gnu qemu-user $(OPK_PACKAGES)
TEST_PACKAGES += $(OPK_TEST_PACKAGES)
TEST_RUNS += test-opk

.PHONY: test-opk test-opk-sdk-errors test-mips package-opk clean-opk

# A configure step without a usable SDK must fail, and its message must name OPK_SDK:
# unset, a folder that is not there, a folder with no MIPS compiler in it, and one with a
# compiler but no sysroot.
opk_errors := build-opk-sdk-errors
test-opk-sdk-errors:
	@rm -rf $(opk_errors) && mkdir -p $(opk_errors)/no-sysroot/bin && \
	touch $(opk_errors)/no-sysroot/bin/mipsel-linux-gnu-g++
	@ports/common/sdk-errors.sh test-opk "ports/opk/toolchain.cmake cmake/opendingux.cmake" OPK_SDK opk/toolchain $(opk_errors) \
	  "" /nonexistent/sdk "$(CURDIR)/assets" "$(CURDIR)/$(opk_errors)/no-sysroot"
	@# The settings' old name is still read.
	@rm -rf $(opk_errors)/build; out=$$(env -u OPK_SDK -u OPENDINGUX_SDK cmake -S . -B $(opk_errors)/build \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/opendingux.cmake -DOPENDINGUX_SDK=/nonexistent/old-name 2>&1); \
	if ! echo "$$out" | tr -s ' \n' ' ' | grep -q "OPK_SDK to the SDK's root (found: '/nonexistent/old-name')"; then \
	  echo "$$out"; echo "test-opk: OPENDINGUX_SDK is not read"; exit 1; \
	fi; echo "test-opk: OPENDINGUX_SDK='/nonexistent/old-name' is read as OPK_SDK"
	rm -rf $(opk_errors)

test-opk: test-opk-sdk-errors
	@tools/deps.sh $(OPK_TEST_PACKAGES)
	@$(call fresh_build,build-opk,ports/opk/toolchain.cmake)
	sdk=$$(ports/opk/sdk.sh) && \
	cmake -S . -B build-opk -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=ports/opk/toolchain.cmake \
	  -DOPK_SDK="$$sdk" -DOPK_EMULATOR="$$sdk/bin/qemu-mipsel" -DBUBBLEGRID_TESTS=ON
	cmake --build build-opk -j $(JOBS)
	cd build-opk && $(HEADLESS) $(CTEST)
	cmake --build build-opk --target opk-check

package-opk:
	@tools/deps.sh $(OPK_PACKAGES)
	@if [ -z "$(OPK_SDK)" ]; then \
	  tools/deps.sh g++-mipsel-linux-gnu qemu-user && \
	  echo "package-opk: no OPK_SDK given: building against the stand-in SDK; this OPK is" \
	    "Debian's glibc build and does not run on a device"; \
	fi
	sdk="$(OPK_SDK)" && sdk=$${sdk:-$$(ports/opk/sdk.sh)} && \
	{ grep -qxF "OPK_SDK:PATH=$$sdk" build-opk-package/CMakeCache.txt 2>/dev/null || rm -rf build-opk-package; } && \
	cmake -S . -B build-opk-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=ports/opk/toolchain.cmake \
	  -DOPK_SDK="$$sdk" -DBUBBLEGRID_TESTS=OFF
	cmake --build build-opk-package -j $(JOBS) --target opk-check
	cp build-opk-package/bubblegrid.opk .

test-mips: test-opk

clean: clean-opk
clean-opk:
	rm -f bubblegrid.opk

.DEFAULT_GOAL := $(opk_default_goal)
