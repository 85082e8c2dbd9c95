# The libFuzzer target fuzz_play: arbitrary bytes played into the game's state. It needs clang;
# configure its own build, e.g.
#   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DBUBBLEGRID_FUZZ=ON
#         -DBUBBLEGRID_SANITIZE=address,undefined
# (mk/fuzz.mk does, and runs it).
option(BUBBLEGRID_FUZZ "Build the libFuzzer target fuzz_play (clang only)" OFF)
if(BUBBLEGRID_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BUBBLEGRID_FUZZ needs clang's libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage of the game's own code guides the fuzzer, not only the target's.
  target_compile_options(bubblegrid_core PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(fuzz_play fuzz_play.cpp state_check.cpp random_play.cpp)
  target_link_libraries(fuzz_play PRIVATE bubblegrid_core)
  target_compile_options(fuzz_play PRIVATE -fsanitize=fuzzer)
  # No harness: the target checks presents itself and makes the deal follow the input.
  target_link_options(fuzz_play PRIVATE -fsanitize=fuzzer
    -Wl,--wrap=SDL_UpdateRect -Wl,--wrap=SDL_GetTicks)
  bubblegrid_handover(fuzz_play "/nonexistent" "/nonexistent/menu")
endif()
