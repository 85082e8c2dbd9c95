# bubblegrid: `make play` builds and starts the game, `make test` builds and runs every test.
# The build itself lives in CMake; this file only installs what is missing and strings the
# builds together.

JOBS ?= $(shell nproc)
# The build also configures the tests, so GoogleTest comes with it.
BUILD_PACKAGES := g++ cmake pkg-config libsdl1.2-compat-dev libsdl-mixer1.2-dev libx11-dev googletest libgtest-dev
# The real-window test runs its own X server and window manager, and drives them with the X tools.
TEST_PACKAGES := $(BUILD_PACKAGES) libpulse0 libasound2 libx11-6 libxext6 \
  xvfb matchbox-window-manager openbox xdotool x11-utils imagemagick
HEADLESS := SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
CTEST := ctest --output-on-failure -j $(JOBS) --timeout 300

.PHONY: screenshot play test build deps-build deps-test test-main test-classic test-tsan clean

.DEFAULT_GOAL := play

# The runs that `make test` strings together; each file in mk/ adds its own.
TEST_RUNS := test-main test-classic test-tsan
include $(wildcard mk/*.mk)

play: deps-build build
	./build/bubblegrid

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

deps-build:
	@tools/deps.sh $(BUILD_PACKAGES)

deps-test:
	@tools/deps.sh $(TEST_PACKAGES)

# The whole suite on the desktop library, again on the handheld's classic SDL 1.2.15, and under
# ThreadSanitizer.
test: deps-test build $(TEST_RUNS)
	@echo "All test runs passed."

test-main: build
	cd build && $(HEADLESS) $(CTEST)

test-classic: build
	cd build && LD_LIBRARY_PATH=$$(../tools/classic-sdl.sh classic-sdl) $(HEADLESS) $(CTEST)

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
