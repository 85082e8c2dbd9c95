# Performance: `make bench` times the game's runs (Google Benchmark), `make bench-classic` does
# the same on the handheld's classic SDL 1.2.15, `make bench-callgrind` counts their
# instructions on both libraries, and `make bench-footprint` prints the executable's size and
# the game's peak memory. None of it is part of `make test`: the benchmark builds in its own
# build-bench/, with BUBBLEGRID_BENCH on and the tests off.

# Rules here must not take over the default goal of the Makefile that includes this file.
bench_default_goal := $(.DEFAULT_GOAL)

BENCH_PACKAGES := $(BUILD_PACKAGES) libbenchmark-dev valgrind time
# Extra Google Benchmark flags, e.g. BENCH_ARGS=--benchmark_filter=pop
BENCH_ARGS ?=
# How long the game runs, headless, for its peak memory.
FOOTPRINT_SECONDS ?= 3

.PHONY: bench bench-classic bench-build bench-callgrind bench-footprint deps-bench

deps-bench:
	@tools/deps.sh $(BENCH_PACKAGES)

bench-build: deps-bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLEGRID_BENCH=ON -DBUBBLEGRID_TESTS=OFF
	cmake --build build-bench -j $(JOBS) --target bubblegrid_bench bubblegrid_runs

bench: bench-build
	$(HEADLESS) build-bench/bench/bubblegrid_bench $(BENCH_ARGS)

bench-classic: bench-build
	LD_LIBRARY_PATH=$$(tools/classic-sdl.sh build-bench/classic-sdl) $(HEADLESS) build-bench/bench/bubblegrid_bench $(BENCH_ARGS)

bench-callgrind: bench-build
	tools/callgrind.sh build-bench/bench/bubblegrid_runs
	@echo
	LD_LIBRARY_PATH=$$(tools/classic-sdl.sh build-bench/classic-sdl) tools/callgrind.sh build-bench/bench/bubblegrid_runs

# The game runs headless for FOOTPRINT_SECONDS on the desktop library, then on classic SDL
# 1.2.15, and is ended with SIGTERM, which the game turns into a quit event; the hand-over to the
# console's menu program (/usr/gp2x/gp2xmenu) then fails on a desktop and the game exits 0.
bench-footprint: deps-bench build
	@size build/bubblegrid
	@strip -o build/bubblegrid.stripped build/bubblegrid
	@ls -l build/bubblegrid build/bubblegrid.stripped | awk '{ print $$9 ": " $$5 " bytes" }'
	@classic=$$(tools/classic-sdl.sh build/classic-sdl); \
	for lib in "" "$$classic"; do \
	  echo "peak memory with $${lib:-the desktop library}:"; \
	  LD_LIBRARY_PATH=$$lib $(HEADLESS) /usr/bin/time -v -o build/footprint-time.txt build/bubblegrid & \
	  timer=$$!; sleep $(FOOTPRINT_SECONDS); \
	  kill -TERM $$(pgrep -P $$timer) || echo "  the game had already ended"; \
	  wait $$timer || true; \
	  grep -E 'Maximum resident|Elapsed|Exit status' build/footprint-time.txt; \
	done

.DEFAULT_GOAL := $(bench_default_goal)
