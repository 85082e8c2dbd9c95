# Quality runs of `make test`, each in its own build folder:
#   make test-static  clang-tidy (.clang-tidy) and cppcheck (tools/cppcheck.supp) over src/,
#                     tools/ and ports/, through the compile database of build-static/
#   make test-uchar   the whole suite built with -funsigned-char, as the handheld's ARM compilers
#                     treat plain char (build-uchar/)
#   make test-asan    the whole suite under AddressSanitizer, UndefinedBehaviorSanitizer and
#                     LeakSanitizer (build-asan/); any report fails the run

# Rules here must not take over the default goal of the Makefile that includes this file.
quality_default_goal := $(.DEFAULT_GOAL)

STATIC_PACKAGES := clang-tidy cppcheck
TEST_PACKAGES += $(STATIC_PACKAGES)
TEST_RUNS += test-static test-uchar test-asan

# The asset generator is left out of the analysis: its output bytes are pinned by the
# assets_reproducible test, and its findings (brace style, casts) are not the game's.
# STATIC_FILES is the regular expression of the files clang-tidy reads.
STATIC_FILES := ^$(CURDIR)/(src/|ports/|tools/(?!assetgen/))
CPPCHECK_FLAGS := --enable=warning,style,performance,portability --inconclusive --std=c++17 \
  --library=sdl --library=posix --suppressions-list=tools/cppcheck.supp --error-exitcode=1 \
  --quiet --file-filter='src/*' --file-filter='tools/*' --file-filter='ports/*' -itools/assetgen

# A sanitizer report ends the process with a failure status (the build passes
# -fno-sanitize-recover=all), and the test around it fails; a leak fails the same way at exit.
# float-cast-overflow is not part of GCC's `undefined`: it catches out-of-range float-to-integer
# conversions, as in the asset generator. _GLIBCXX_ASSERTIONS adds the standard library's own
# bounds checks.
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

.PHONY: test-static test-uchar test-asan deps-static

deps-static:
	@tools/deps.sh $(STATIC_PACKAGES)

# Building the core library generates the embedded asset sources that the database lists.
test-static: deps-static
	cmake -S . -B build-static -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUBBLEGRID_TESTS=OFF \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
	cmake --build build-static -j $(JOBS) --target bubblegrid_core
	run-clang-tidy -p build-static -quiet -j $(JOBS) '$(STATIC_FILES)'
	cppcheck --project=build-static/compile_commands.json -j $(JOBS) $(CPPCHECK_FLAGS)

test-uchar:
	cmake -S . -B build-uchar -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-funsigned-char
	cmake --build build-uchar -j $(JOBS)
	cd build-uchar && $(HEADLESS) $(CTEST)

test-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBUBBLEGRID_SANITIZE=address,undefined,float-cast-overflow \
	  -DCMAKE_CXX_FLAGS=-D_GLIBCXX_ASSERTIONS
	cmake --build build-asan -j $(JOBS)
	cd build-asan && $(SANITIZE_ENV) $(HEADLESS) $(CTEST)

.DEFAULT_GOAL := $(quality_default_goal)
