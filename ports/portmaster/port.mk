# The build for the ARM Linux handhelds whose firmwares install games through PortMaster,
# against a stand-in SDK: Debian's aarch64 cross compiler over a bullseye arm64 sysroot, with the
# libraries the port bundles (sdl12-compat 1.2.68 and SDL_mixer, built there from Debian's source
# packages) and bookworm's SDL 2 as the device (ports/portmaster/sdk.sh, kept in the user's cache
# folder), configured with ports/portmaster/toolchain.cmake in build-portmaster/.
#   make test-portmaster     first checks that a missing or wrong PORTMASTER_SDK stops the
#                            configure step naming it; then builds, runs the suite headless under
#                            qemu-aarch64, packs the port and bubblegrid.zip and checks them
#                            (ports/portmaster/check.sh, PortMaster's reviewers' rules), breaks
#                            it one rule at a time, each of which the check must fail
#                            (ports/portmaster/broken.sh), and plays the port, started by its own
#                            script, with its libraries over bookworm's SDL 2 on X screens of
#                            480 x 320, 640 x 480, 720 x 720, 1280 x 720 and 1920 x 1152
#                            (ports/portmaster/play.sh). Part of `make test`.
#   make package-portmaster  bubblegrid.zip here, and the port's folder for a submission in
#                            build-portmaster-package/portmaster/bubblegrid/, built against the SDK in
#                            PORTMASTER_SDK (make or environment variable; build-portmaster-package/
#                            starts afresh when it changes); without one, against the stand-in.
# The stand-in proves the aarch64 code, the glibc and libstdc++ the port's files need, and the
# port's shape; it cannot prove KMSDRM, a firmware's own SDL 2 and audio, or gptokeyb.

# Rules here must not take over the default goal of the Makefile that includes this file.
portmaster_default_goal := $(.DEFAULT_GOAL)

PORTMASTER_PACKAGES := g++-aarch64-linux-gnu qemu-user dpkg-dev autotools-dev debian-archive-keyring \
  zip unzip jq libxml2-utils xvfb matchbox-window-manager xdotool imagemagick
TEST_PACKAGES += $(PORTMASTER_PACKAGES)
TEST_RUNS += test-portmaster

.PHONY: test-portmaster test-portmaster-sdk-errors package-portmaster clean-portmaster

# A configure step without a usable SDK must fail, and its message must name PORTMASTER_SDK:
# unset, a folder that is not there, one with neither compiler nor sysroot, one with a compiler
# but no sysroot, and one with a sysroot but no compiler.
pm_errors := build-portmaster-sdk-errors
test-portmaster-sdk-errors:
	@rm -rf $(pm_errors) && mkdir -p $(pm_errors)/no-sysroot/bin && \
	touch $(pm_errors)/no-sysroot/bin/aarch64-linux-gnu-g++ && \
	mkdir -p $(pm_errors)/no-compiler/sysroot/usr/include/SDL && \
	touch $(pm_errors)/no-compiler/sysroot/usr/include/SDL/SDL.h
	@ports/common/sdk-errors.sh test-portmaster "ports/portmaster/toolchain.cmake cmake/portmaster.cmake" PORTMASTER_SDK '\(portmaster/toolchain\|common/handheld-target\)' \
	  $(pm_errors) "" /nonexistent/sdk "$(CURDIR)/assets" "$(CURDIR)/$(pm_errors)/no-sysroot" \
	  "$(CURDIR)/$(pm_errors)/no-compiler"
	rm -rf $(pm_errors)

test-portmaster: test-portmaster-sdk-errors build
	@tools/deps.sh $(PORTMASTER_PACKAGES)
	@$(call fresh_build,build-portmaster,ports/portmaster/toolchain.cmake)
	sdk=$$(ports/portmaster/sdk.sh) && \
	cmake -S . -B build-portmaster -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=ports/portmaster/toolchain.cmake \
	  -DPORTMASTER_SDK="$$sdk" -DPORTMASTER_EMULATOR="$$sdk/bin/qemu-aarch64" -DBUBBLEGRID_TESTS=ON
	cmake --build build-portmaster -j $(JOBS)
	cd build-portmaster && $(HEADLESS) $(CTEST)
	cmake --build build-portmaster --target portmaster-check
	ports/portmaster/broken.sh --tools "$$(ports/portmaster/sdk.sh)/bin/aarch64-linux-gnu-" build-portmaster/bubblegrid.zip
	ports/portmaster/play.sh --sdk "$$(ports/portmaster/sdk.sh)" --picture build/port-picture \
	  build-portmaster/bubblegrid.zip build-portmaster/shots

package-portmaster:
	@tools/deps.sh zip unzip jq libxml2-utils
	@if [ -z "$(PORTMASTER_SDK)" ]; then \
	  tools/deps.sh g++-aarch64-linux-gnu qemu-user && \
	  echo "package-portmaster: no PORTMASTER_SDK given: building against the stand-in SDK"; \
	fi
	sdk="$(PORTMASTER_SDK)" && sdk=$${sdk:-$$(ports/portmaster/sdk.sh)} && \
	{ grep -qxF "PORTMASTER_SDK:PATH=$$sdk" build-portmaster-package/CMakeCache.txt 2>/dev/null || rm -rf build-portmaster-package; } && \
	cmake -S . -B build-portmaster-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=ports/portmaster/toolchain.cmake \
	  -DPORTMASTER_SDK="$$sdk" -DBUBBLEGRID_TESTS=OFF
	cmake --build build-portmaster-package -j $(JOBS) --target portmaster-check
	cp build-portmaster-package/bubblegrid.zip .
	@echo "package-portmaster: bubblegrid.zip; the port's folder for a submission is build-portmaster-package/portmaster/bubblegrid/"

clean: clean-portmaster
clean-portmaster:
	rm -f bubblegrid.zip

.DEFAULT_GOAL := $(portmaster_default_goal)
