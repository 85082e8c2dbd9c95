# The build for 64-bit Windows: Debian's mingw-w64 cross compilers (posix threads) against an SDK of
# static SDL 1.2.15 and SDL_mixer 1.2.12 cross-built from Debian's source packages
# (ports/windows/sdk.sh, kept in the user's cache folder), configured with
# ports/windows/toolchain.cmake in build-windows/, with the whole suite run under Debian's wine64.
#   make test-windows     first checks that a missing or wrong WINDOWS_SDK stops the configure
#                         step naming it; then builds, runs the suite headless under wine, packs
#                         the zip and checks it (ports/windows/check.sh, itself tried on broken
#                         zips: tests/windows_check_test.sh). Part of `make test`.
#   make package-windows  bubblegrid-VERSION-windows-x86_64.zip here, built in build-windows/
#                         (which starts afresh when the SDK's folder changes).
# wine runs in a throwaway prefix inside build-windows/ (without its .NET and Gecko install
# prompts and its debug chatter), with one wineserver and wine's own services kept running from
# before the build to after the tests: started by a test, the services would hold that test's
# output pipe open, and it would seem to take the whole run.
# wine proves the executable's Windows API use, not Windows itself: its drivers and timing differ.

# Rules here must not take over the default goal of the Makefile that includes this file.
windows_default_goal := $(.DEFAULT_GOAL)

WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix dpkg-dev unzip libxml2-utils wine wine64
TEST_PACKAGES += $(WINDOWS_PACKAGES)
TEST_RUNS += test-windows
WINE64 := /usr/lib/wine/wine64
windows_wine := WINEPREFIX="$(CURDIR)/build-windows/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

.PHONY: test-windows test-windows-sdk-errors windows-configure package-windows clean-windows

# A configure step without a usable SDK must fail, and its message must name WINDOWS_SDK:
# unset, a folder that is not there, and a folder without SDL in it.
windows_errors := build-windows-sdk-errors
test-windows-sdk-errors:
	@ports/common/sdk-errors.sh test-windows "ports/windows/toolchain.cmake cmake/windows.cmake" WINDOWS_SDK windows/toolchain $(windows_errors) \
	  "" /nonexistent/sdk "$(CURDIR)/assets"
	rm -rf $(windows_errors)

windows-configure:
	@tools/deps.sh $(WINDOWS_PACKAGES)
	@$(call fresh_build,build-windows,ports/windows/toolchain.cmake)
	sdk=$$(ports/windows/sdk.sh) && \
	{ grep -qxF "WINDOWS_SDK:PATH=$$sdk" build-windows/CMakeCache.txt 2>/dev/null || rm -rf build-windows; } && \
	cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=ports/windows/toolchain.cmake \
	  -DWINDOWS_SDK="$$sdk" -DWINDOWS_EMULATOR=$(WINE64) -DBUBBLEGRID_TESTS=ON

# The build runs wine too: the tests' discovery lists each test executable's cases. wine ends its
# services whenever its last program ends, so one program, waiting on a pipe that this shell
# holds open, keeps them from the build to the end of the tests.
test-windows: test-windows-sdk-errors windows-configure
	mkdir -p build-windows/wine-prefix && rm -f build-windows/wine-hold && mkfifo build-windows/wine-hold
	export $(windows_wine) && wineserver -p && trap 'wineserver -k' EXIT && \
	{ $(WINE64) cmd /c pause <build-windows/wine-hold >/dev/null 2>&1 & } && exec 9>build-windows/wine-hold && \
	cmake --build build-windows -j $(JOBS) && \
	cd build-windows && $(HEADLESS) $(CTEST)
	cmake --build build-windows --target windows-check
	tests/windows_check_test.sh build-windows/bubblegrid-*-windows-x86_64.zip

# The game alone: no test is built, so nothing runs under wine.
package-windows: windows-configure
	cmake --build build-windows -j $(JOBS) --target windows-package
	cp build-windows/bubblegrid-*-windows-x86_64.zip .

clean: clean-windows
clean-windows:
	rm -f bubblegrid-*-windows-x86_64.zip

.DEFAULT_GOAL := $(windows_default_goal)
