# Performance: `make bench` times the game's runs (Google Benchmark), `make bench-classic` does
# the same on the handheld's classic SDL 1.2.15, `make bench-callgrind` counts their
# instructions on both libraries, and `make bench-footprint` prints the executable's size and
# measures the game under a real X server (tools/footprint.sh); `make bench-footprint-wayland`
# measures it under sway, natively and through XWayland (tools/footprint_wayland.sh). None of
# it is part of `make test`: the benchmark builds in its own build-bench/, with
# BUBBLEGRID_BENCH on and the tests off.

# Rules here must not take over the default goal of the Makefile that includes this file.
bench_default_goal := $(.DEFAULT_GOAL)

# The footprint runs the game under Xvfb with a window manager, times its first window with
# Xlib and sends it keys with xdotool.
BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev valgrind \
  xvfb matchbox-window-manager xdotool x11-utils libx11-dev libx11-6 libxext6
# The Wayland footprint runs the game under sway headless, natively and through XWayland.
BENCH_WAYLAND_PACKAGES := $(BUILD_PACKAGES) sway wtype xwayland x11-xserver-utils
# Extra Google Benchmark flags, e.g. BENCH_ARGS=--benchmark_filter=pop
BENCH_ARGS ?=
# The footprint's X screen, the seconds its idle processor use is taken over, and an older build
# measured beside today's: a git revision (built in build-bench/baseline-SHA/) or an executable,
# e.g. BASELINE=main or BASELINE=/usr/games/bubblegrid.
FOOTPRINT_SCREEN ?= 1024x768
FOOTPRINT_IDLE ?= 5
# FOOTPRINT_WINDOW=1 measures the game in the window F11 gives rather than full screen.
FOOTPRINT_WINDOW ?=
BASELINE ?=

# The Wayland footprint's output and scale.
FOOTPRINT_OUTPUT ?= 1920x1080
FOOTPRINT_SCALE ?= 1

.PHONY: bench bench-classic bench-build bench-callgrind bench-footprint bench-footprint-wayland \
  deps-bench

deps-bench:
	@tools/deps.sh $(BENCH_PACKAGES)

bench-build: deps-bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLEGRID_BENCH=ON -DBUBBLEGRID_TESTS=OFF
	cmake --build build-bench -j $(JOBS) --target bubblegrid_bench bubblegrid_runs bubblegrid_first_window

bench: bench-build
	$(HEADLESS) build-bench/bench/bubblegrid_bench $(BENCH_ARGS)

bench-classic: bench-build
	LD_LIBRARY_PATH=$$(ports/desktop/classic-sdl.sh build-bench/classic-sdl) $(HEADLESS) build-bench/bench/bubblegrid_bench $(BENCH_ARGS)

bench-callgrind: bench-build
	tools/callgrind.sh build-bench/bench/bubblegrid_runs
	@echo
	LD_LIBRARY_PATH=$$(ports/desktop/classic-sdl.sh build-bench/classic-sdl) tools/callgrind.sh build-bench/bench/bubblegrid_runs

# The executable's size, then the game's footprint on the desktop library and on classic SDL
# 1.2.15, each in its own Xvfb.
bench-footprint: bench-build build
	@size build/bubblegrid
	@strip -o build/bubblegrid.stripped build/bubblegrid
	@ls -l build/bubblegrid build/bubblegrid.stripped | awk '{ print $$9 ": " $$5 " bytes" }'
	tools/footprint.sh --classic --screen $(FOOTPRINT_SCREEN) --idle $(FOOTPRINT_IDLE) \
	  $(if $(FOOTPRINT_WINDOW),--window) $(if $(BASELINE),--baseline $(BASELINE)) build/bubblegrid

# The same on a Wayland session: the game's own Wayland window beside XWayland's, under sway.
bench-footprint-wayland: build
	@tools/deps.sh $(BENCH_WAYLAND_PACKAGES)
	tools/footprint_wayland.sh --output $(FOOTPRINT_OUTPUT) --scale $(FOOTPRINT_SCALE) \
	  --idle $(FOOTPRINT_IDLE) build/bubblegrid

.DEFAULT_GOAL := $(bench_default_goal)
