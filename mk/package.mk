# The desktop release:
#   make package       builds the Debian package with CPack in build-deb/ and leaves
#                      bubblegrid_VERSION_ARCH.deb here, for `apt install ./bubblegrid_*.deb`
#   make test-package  checks the install trees of build/ and build-deb/ and the package
#                      (tools/check-package.sh --help). Part of `make test`.
# Debian keeps games in /usr/games, so build-deb/ installs the executable there; an ordinary
# `cmake --install build` puts it in bin/.

# Rules here must not take over the default goal of the Makefile that includes this file.
package_default_goal := $(.DEFAULT_GOAL)

# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies; CPack finds the binaries for
# it with file.
DEB_PACKAGES := $(BUILD_PACKAGES) dpkg-dev file
# The installed documentation's links are checked with tools/check-links.py (python3).
PACKAGE_PACKAGES := desktop-file-utils appstream lintian man-db dpkg-dev file python3
TEST_PACKAGES += $(PACKAGE_PACKAGES)
TEST_RUNS += test-package

.PHONY: package package-build test-package clean-package

package-build:
	@tools/deps.sh $(DEB_PACKAGES)
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLEGRID_TESTS=OFF \
	  -DCMAKE_INSTALL_BINDIR=games
	rm -f build-deb/bubblegrid_*.deb
	cmake --build build-deb -j $(JOBS) --target package

package: package-build
	rm -f bubblegrid_*.deb
	cp build-deb/bubblegrid_*.deb .

test-package: build package-build
	@tools/deps.sh $(PACKAGE_PACKAGES)
	tools/check-package.sh build
	tools/check-package.sh build-deb --deb build-deb/bubblegrid_*.deb

clean: clean-package
clean-package:
	rm -f bubblegrid_*.deb

.DEFAULT_GOAL := $(package_default_goal)
