# The browser build: Debian's emscripten against an SDK of static SDL 2, sdl12-compat and
# SDL_mixer built from Debian's source packages (ports/web/sdk.sh, kept in the user's cache
# folder), configured with ports/web/toolchain.cmake in build-web/.
#   make test-web     first checks that a missing or wrong WEB_SDK stops the configure step
#                     naming it; then builds, runs the suite headless under node (the tests
#                     labelled `threads` left out: a build without threads cannot run them),
#                     packs the zip and checks it (ports/web/check.sh, itself tried on broken
#                     zips), and plays the page from a loopback server (tests/web/): in Debian's
#                     headless chromium, alone and in a game site's cross-origin frame, in
#                     firefox-esr, both driven by puppeteer-core from npm (pinned by
#                     tests/web/package-lock.json), and in WebKitGTK's MiniBrowser through its
#                     WebKitWebDriver under an Xvfb of the test's own; then installs release 1
#                     and serves release 2 from a caching server (tests/web/release_test.mjs),
#                     and plugs in a pad after the start (tests/web/pad_test.mjs).
#                     Part of `make test`.
#   make package-web  bubblegrid-VERSION-web.zip here, built in build-web/ (which starts afresh
#                     when the SDK's folder changes).
#   make bench-web    the first board after navigation, the idle page's busy share untouched, after
#                     a sound and after hidden and shown, and a sound's wake from the rest.
# node proves the game's code and the suite as wasm; chromium proves the page, its input, sound
# and offline start, and the page in a game site's frame; Firefox and WebKitGTK the page's game
# in Gecko and WebKit. None is Safari on an iPhone, a real phone's touch or a real pad
# (docs/web.md).

# Rules here must not take over the default goal of the Makefile that includes this file.
web_default_goal := $(.DEFAULT_GOAL)

WEB_PACKAGES := emscripten binaryen dpkg-dev autotools-dev debian-archive-keyring googletest \
  unzip chromium firefox-esr webkit2gtk-driver xvfb pulseaudio
TEST_PACKAGES += $(WEB_PACKAGES)
TEST_RUNS += test-web

.PHONY: test-web test-web-sdk-errors web-configure package-web bench-web clean-web

# A configure step without a usable SDK must fail, and its message must name WEB_SDK: unset, a
# folder that is not there, and a folder without SDL in it.
web_errors := build-web-sdk-errors
test-web-sdk-errors:
	@tools/deps.sh emscripten
	@ports/common/sdk-errors.sh test-web "ports/web/toolchain.cmake cmake/web.cmake" WEB_SDK web/toolchain $(web_errors) "" /nonexistent/sdk "$(CURDIR)/assets"
	rm -rf $(web_errors)

web-configure:
	@tools/deps.sh $(WEB_PACKAGES)
	@# A node from elsewhere (NodeSource's) brings its own npm, which Debian's npm conflicts with.
	@command -v npm >/dev/null || tools/deps.sh npm
	@$(call fresh_build,build-web,ports/web/toolchain.cmake)
	sdk=$$(ports/web/sdk.sh) && \
	{ grep -qxF "WEB_SDK:PATH=$$sdk" build-web/CMakeCache.txt 2>/dev/null || rm -rf build-web; } && \
	cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_TOOLCHAIN_FILE=ports/web/toolchain.cmake \
	  -DWEB_SDK="$$sdk" -DBUBBLEGRID_TESTS=ON

# The browser test's own npm packages, exactly as the lock file pins them; one run at a time
# lays them out (ports/common/cache-lock.sh).
build-web/browser/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	ports/common/cache-lock.sh build-web/browser "browser tests' npm packages" sh -c \
	  'mkdir -p build-web/browser && cp tests/web/package.json tests/web/package-lock.json build-web/browser/ && cd build-web/browser && npm ci --no-audit --no-fund --ignore-scripts'

test-web: test-web-sdk-errors web-configure
	cmake --build build-web -j $(JOBS)
	cd build-web && $(HEADLESS) $(CTEST) -LE threads
	cmake --build build-web --target web-check
	tests/web/web_check_test.sh build-web/bubblegrid-*-web.zip
	$(MAKE) build-web/browser/node_modules/.package-lock.json
	node tests/web/browser_test.mjs \
	  build-web/bubblegrid-*-web.zip build-web/browser
	node tests/web/gamesite_test.mjs build-web/bubblegrid-*-web.zip build-web/browser
	node tests/web/engines_test.mjs build-web/bubblegrid-*-web.zip build-web/browser
	node tests/web/release_test.mjs build-web/bubblegrid-*-web.zip build-web/browser
	node tests/web/pad_test.mjs build-web/bubblegrid-*-web.zip build-web/browser

# What a player notices, beside the page weight web-check prints: the first board after
# navigation, the idle main thread's busy share in each state a player's page is in, and how
# soon a sound from the rest reaches the destination (bench/web_figures.mjs), side by side with
# another build's zip where WEB_BASELINE names one. Not part of `make test`.
bench-web: web-configure
	cmake --build build-web -j $(JOBS) --target web-check
	$(MAKE) build-web/browser/node_modules/.package-lock.json
	node bench/web_figures.mjs build-web/bubblegrid-*-web.zip build-web/browser 5 $(WEB_BASELINE)

package-web: web-configure
	cmake --build build-web -j $(JOBS) --target web-package
	cp build-web/bubblegrid-*-web.zip .

clean: clean-web
clean-web:
	rm -f bubblegrid-*-web.zip

.DEFAULT_GOAL := $(web_default_goal)
