# The fuzz target, in a clang build of its own, build-fuzz/ (libFuzzer needs clang; the rest of
# the suite builds with g++), with AddressSanitizer and UndefinedBehaviorSanitizer.
#   make test-fuzz   runs tests/fuzz_play for FUZZ_SECONDS from the committed seeds in
#                    tests/fuzz-corpus/; new inputs go to build-fuzz/corpus/, and an input that
#                    breaks a rule or trips a sanitizer to build-fuzz/findings/ (replay one with
#                    build-fuzz/tests/fuzz_play FILE). Part of `make test`.

# Rules here must not take over the default goal of the Makefile that includes this file.
fuzz_default_goal := $(.DEFAULT_GOAL)

FUZZ_SECONDS ?= 60
# Extra libFuzzer flags, e.g. FUZZ_ARGS=-seed=1
FUZZ_ARGS ?=
FUZZ_PACKAGES := clang libclang-rt-14-dev
TEST_PACKAGES += $(FUZZ_PACKAGES)
TEST_RUNS += test-fuzz

.PHONY: fuzz-build test-fuzz

fuzz-build:
	@tools/deps.sh $(TEST_PACKAGES)
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DBUBBLEGRID_SANITIZE=address,undefined -DBUBBLEGRID_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_play

# A sanitizer that reports from another thread while the process is exiting can be cut short by
# that exit, with status 0: any report in the log fails the run as well.
test-fuzz: fuzz-build
	mkdir -p build-fuzz/corpus build-fuzz/findings
	cd build-fuzz && { $(HEADLESS) tests/fuzz_play -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -print_final_stats=1 -artifact_prefix=findings/ $(FUZZ_ARGS) corpus ../tests/fuzz-corpus \
	  2>&1; echo $$? > fuzz.status; } | tee fuzz.log
	cd build-fuzz && ! grep -n 'Sanitizer' fuzz.log && exit $$(cat fuzz.status)

.DEFAULT_GOAL := $(fuzz_default_goal)
