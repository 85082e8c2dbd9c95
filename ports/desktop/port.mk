# The desktop release:
#   make package-desktop  builds the Debian package with CPack in build-desktop-package/ and
#                         leaves bubblegrid_VERSION_ARCH.deb here, for
#                         `apt install ./bubblegrid_*.deb`
#   make test-desktop     checks the install trees of build/ and build-desktop-package/ and the
#                         package (ports/desktop/check.sh --help). Part of `make test`.
# `make package` and `make test-package` are their old names.
# Debian keeps games in /usr/games, so build-desktop-package/ installs the executable there; an
# ordinary `cmake --install build` puts it in bin/.

# Rules here must not take over the default goal of the Makefile that includes this file.
desktop_default_goal := $(.DEFAULT_GOAL)

# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies; CPack finds the binaries for
# it with file.
DEB_PACKAGES := $(BUILD_PACKAGES) dpkg-dev file
# The installed documentation's links are checked with tools/check-links.py (python3).
DESKTOP_PACKAGES := desktop-file-utils appstream lintian man-db dpkg-dev file python3
TEST_PACKAGES += $(DESKTOP_PACKAGES)
TEST_RUNS += test-desktop

.PHONY: package-desktop desktop-package-build test-desktop clean-desktop package test-package

desktop-package-build:
	@tools/deps.sh $(DEB_PACKAGES)
	cmake -S . -B build-desktop-package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLEGRID_TESTS=OFF \
	  -DCMAKE_INSTALL_BINDIR=games
	rm -f build-desktop-package/bubblegrid_*.deb
	cmake --build build-desktop-package -j $(JOBS) --target package

package-desktop: desktop-package-build
	rm -f bubblegrid_*.deb
	cp build-desktop-package/bubblegrid_*.deb .

test-desktop: build desktop-package-build
	@tools/deps.sh $(DESKTOP_PACKAGES)
	ports/desktop/check.sh build
	ports/desktop/check.sh build-desktop-package --deb build-desktop-package/bubblegrid_*.deb

package: package-desktop
test-package: test-desktop

clean: clean-desktop
clean-desktop:
	rm -f bubblegrid_*.deb

.DEFAULT_GOAL := $(desktop_default_goal)
