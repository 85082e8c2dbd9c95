# The Linux archive, bubblegrid-VERSION-linux-x86_64.tar.gz, for any x86-64 Linux with glibc 2.17
# or newer (the Steam Deck, Fedora, Arch, ...) and for itch.io: the desktop game built over a
# Debian bullseye sysroot, with its own sdl12-compat, SDL_mixer and a fallback SDL 2 built there
# from Debian's source packages (ports/linux/sdk.sh, kept in the user's cache folder), configured
# with ports/linux/toolchain.cmake in build-linux/.
#   make test-linux     first checks that a missing or wrong LINUX_SDK stops the configure step
#                       naming it; then builds and packs the archive and checks it
#                       (ports/linux/check.sh: no file may need a glibc above 2.17), checks that
#                       broken archives fail the check (ports/linux/check-cases.sh), and plays it
#                       through its launcher under Xvfb with the system's SDL hidden and in a
#                       Debian 11 userland without SDL (ports/linux/play.sh). Part of `make test`.
#   make package-linux  bubblegrid-VERSION-linux-x86_64.tar.gz here, built in build-linux/.
# The stand-ins prove the glibc floor, the bundled libraries' loading and the launcher on an
# older and on a newer userland; they cannot prove another distribution's own SDL 2, gamescope,
# Steam Input or the itch app (docs/linux.md).

# Rules here must not take over the default goal of the Makefile that includes this file.
linux_default_goal := $(.DEFAULT_GOAL)

LINUX_PACKAGES := g++ dpkg-dev autotools-dev debian-archive-keyring desktop-file-utils \
  xvfb openbox xdotool x11-utils imagemagick util-linux
TEST_PACKAGES += $(LINUX_PACKAGES)
TEST_RUNS += test-linux

.PHONY: test-linux test-linux-sdk-errors linux-configure package-linux clean-linux

# A configure step without a usable SDK must fail, and its message must name LINUX_SDK: unset, a
# folder that is not there, one with no compiler, and one with a compiler but no sysroot.
linux_errors := build-linux-sdk-errors
test-linux-sdk-errors:
	@rm -rf $(linux_errors) && mkdir -p $(linux_errors)/no-sysroot/bin && \
	touch $(linux_errors)/no-sysroot/bin/x86_64-linux-gnu-g++
	@ports/common/sdk-errors.sh test-linux ports/linux/toolchain.cmake LINUX_SDK linux/toolchain $(linux_errors) \
	  "" /nonexistent/sdk "$(CURDIR)/assets" "$(CURDIR)/$(linux_errors)/no-sysroot"
	rm -rf $(linux_errors)

linux-configure:
	@tools/deps.sh $(LINUX_PACKAGES)
	@$(call fresh_build,build-linux,ports/linux/toolchain.cmake)
	sdk=$$(ports/linux/sdk.sh) && \
	{ grep -qxF "LINUX_SDK:PATH=$$sdk" build-linux/CMakeCache.txt 2>/dev/null || rm -rf build-linux; } && \
	cmake -S . -B build-linux -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=ports/linux/toolchain.cmake \
	  -DLINUX_SDK="$$sdk"

test-linux: test-linux-sdk-errors linux-configure build
	cmake --build build-linux -j $(JOBS) --target linux-check
	ports/linux/check-cases.sh build-linux/bubblegrid-*-linux-x86_64.tar.gz
	ports/linux/play.sh --sdk "$$(ports/linux/sdk.sh)" --picture build/port-picture \
	  build-linux/bubblegrid-*-linux-x86_64.tar.gz build-linux/shots

package-linux: linux-configure
	cmake --build build-linux -j $(JOBS) --target linux-check
	rm -f bubblegrid-*-linux-x86_64.tar.gz
	cp build-linux/bubblegrid-*-linux-x86_64.tar.gz .

clean: clean-linux
clean-linux:
	rm -f bubblegrid-*-linux-x86_64.tar.gz

.DEFAULT_GOAL := $(linux_default_goal)
