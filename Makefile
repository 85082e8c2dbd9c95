# bubblegrid: `make play` builds and starts the game, `make test` builds and runs every test.
# The build itself lives in CMake; this file only installs what is missing and strings the
# builds together.

JOBS ?= $(shell nproc)
# The build also configures the tests, so GoogleTest comes with it.
BUILD_PACKAGES := g++ cmake pkg-config libsdl1.2-compat-dev libsdl-mixer1.2-dev libx11-dev googletest libgtest-dev
# The real-window test runs its own X server and window manager, or GNOME's compositor, cage or
# sway with its XWayland, and drives them with the X tools (wtype for a window of Wayland's
# own); grim reads cage's and sway's screens.
# The newer sdl12-compat is built from trixie's source package against the system's SDL 2.
TEST_PACKAGES := $(BUILD_PACKAGES) libpulse0 libasound2 libx11-6 libxext6 \
  xvfb matchbox-window-manager openbox xdotool x11-utils imagemagick \
  libsdl2-dev dpkg-dev debian-archive-keyring mutter xwayland dbus-daemon cage grim \
  x11-xserver-utils sway wtype
HEADLESS := SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
CTEST := ctest --output-on-failure -j $(JOBS) --timeout 300

.PHONY: screenshot play test build deps-build deps-test test-main test-classic test-compat-new \
  test-tsan clean

.DEFAULT_GOAL := play

# A port's build folder made with another toolchain file (one from before the ports had their
# folders, say) is configured afresh rather than left pointing there:
# $(call fresh_build,FOLDER,TOOLCHAIN_FILE).
fresh_build = if [ -f $(1)/CMakeCache.txt ] && \
  ! grep -qx 'CMAKE_TOOLCHAIN_FILE:[A-Z]*=\(.*/\)\?$(2)' $(1)/CMakeCache.txt; then \
  echo "$(1)/ was configured with another toolchain file than $(2): configuring it afresh"; \
  rm -rf $(1); fi

# The runs that `make test` strings together; each file in mk/ and each port's port.mk adds its
# own.
TEST_RUNS := test-main test-classic test-compat-new test-tsan
include $(wildcard mk/*.mk)
include $(wildcard ports/*/port.mk)

play: deps-build build
	./build/bubblegrid

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

deps-build:
	@tools/deps.sh $(BUILD_PACKAGES)

deps-test:
	@tools/deps.sh $(TEST_PACKAGES)

# The whole suite, real-window tests included, on each SDL 1.2 library the game is played on:
#   test-main        the desktop library, Debian 12's sdl12-compat 1.2.60;
#   test-classic     the handheld's classic SDL 1.2.15 (ports/desktop/classic-sdl.sh);
#   test-compat-new  Debian 13's sdl12-compat 1.2.68, the newer compat releases' library, which
#                    the browser build and the PortMaster port bundle (ports/desktop/compat-sdl.sh);
# and under ThreadSanitizer.
test: deps-test build $(TEST_RUNS)
	@echo "All test runs passed."

test-main: build
	cd build && $(HEADLESS) $(CTEST)

test-classic: build
	cd build && LD_LIBRARY_PATH=$$(../ports/desktop/classic-sdl.sh classic-sdl) $(HEADLESS) $(CTEST)

# The run is only worth its name if the game resolves its SDL there.
test-compat-new: build
	lib=$$(ports/desktop/compat-sdl.sh) && \
	if ! LD_LIBRARY_PATH=$$lib ldd build/bubblegrid | grep -q "=> $$lib/libSDL-1.2.so.0 "; then \
	  echo "test-compat-new: build/bubblegrid does not load $$lib/libSDL-1.2.so.0"; exit 1; \
	fi && \
	cd build && LD_LIBRARY_PATH=$$lib $(HEADLESS) $(CTEST)

test-tsan:
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DBUBBLEGRID_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" $(HEADLESS) $(CTEST)

clean:
	rm -rf build build-*

# The README screenshot, made by the game itself.
screenshot: deps-build build
	@tools/deps.sh imagemagick
	$(HEADLESS) build/tools/screenshot build/screenshot.bmp
	convert build/screenshot.bmp -scale 200% docs/screenshot.png
