# Toolchain file for the browser, with Debian's emscripten:
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=ports/web/toolchain.cmake -DWEB_SDK=DIR
#   cmake --build build-web --target web-package web-check
#
# The SDK it expects is a prefix holding SDL 1.2 (sdl12-compat on SDL 2) and SDL_mixer 1.2 (and
# GoogleTest for the tests) as static wasm archives: ${WEB_SDK}/include/SDL/SDL.h,
# ${WEB_SDK}/lib/libSDL.a, libSDL2.a and lib/pkgconfig/sdl.pc. ports/web/sdk.sh builds one from
# Debian's source packages.
#
# Settings (cache variables, or the environment variables of the same names):
#   WEB_SDK   the SDK's prefix (required)
#   WEB_NODE  the node that runs the test programs here (found by default); empty: the tests
#             are left out
#
# No threads: shared memory needs headers that a plain web server does not send. The page runs
# the game's loop, one pass at a time (src/platform/shell_web.cpp), and the runtime exits when
# the last pass ends, so that Quit game ends as everywhere, through the exit handler. The test
# programs under node keep asyncify: they wait for the tick's timer in SDL_Delay, as a thread of
# their own would.

set(WEB TRUE)

# try_compile projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WEB_SDK WEB_NODE)

foreach(setting WEB_SDK WEB_NODE)
  if(NOT ${setting} AND DEFINED ENV{${setting}})
    set(${setting} "$ENV{${setting}}")
  endif()
endforeach()
if(NOT WEB_SDK OR NOT IS_DIRECTORY "${WEB_SDK}")
  message(FATAL_ERROR "ports/web/toolchain.cmake: set WEB_SDK to the SDK's prefix (found: '${WEB_SDK}';"
    " ports/web/sdk.sh builds one)")
endif()
get_filename_component(WEB_SDK "${WEB_SDK}" ABSOLUTE)
if(NOT EXISTS "${WEB_SDK}/include/SDL/SDL.h" OR NOT EXISTS "${WEB_SDK}/lib/libSDL.a"
    OR NOT EXISTS "${WEB_SDK}/lib/libSDL2.a" OR NOT EXISTS "${WEB_SDK}/lib/pkgconfig/sdl.pc")
  message(FATAL_ERROR "ports/web/toolchain.cmake: WEB_SDK '${WEB_SDK}' holds no static SDL 1.2 for the browser"
    " (include/SDL/SDL.h, lib/libSDL.a, lib/libSDL2.a, lib/pkgconfig/sdl.pc; ports/web/sdk.sh"
    " builds one)")
endif()
set(WEB_SDK "${WEB_SDK}" CACHE PATH "The browser SDK's prefix")

set(web_platform /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${web_platform})
  message(FATAL_ERROR "ports/web/toolchain.cmake: no ${web_platform} (Debian's emscripten)")
endif()
# The test programs' emulator is chosen below, not by emscripten's file.
set(CMAKE_CROSSCOMPILING_EMULATOR "")
include(${web_platform})

# Debian's emcc finds its JavaScript modules only here, at every compile and link.
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Only the SDK's .pc files answer. They name the archives by path: -lSDL and -lSDL2 would pick
# emscripten's own JavaScript ports.
list(PREPEND CMAKE_FIND_ROOT_PATH "${WEB_SDK}")
set(ENV{PKG_CONFIG_LIBDIR} "${WEB_SDK}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Every program: the runtime's exit, and the two library functions that SDL 2's JavaScript calls
# without declaring them (the audio context's resume on a gesture, and the timers' and audio
# callbacks' calls into the module), listed in a file of their own since their names begin
# with a $.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 \
-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.json")

# The test programs run under node: its own fetch cannot read the wasm file beside them, they
# read the tree through node's file system, and they see node's environment (SDL's dummy
# drivers).
if(NOT DEFINED WEB_NODE)
  find_program(WEB_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
  if(NOT WEB_NODE)
    set(WEB_NODE "")
  endif()
endif()
set(WEB_NODE "${WEB_NODE}" CACHE FILEPATH "node, to run the test programs (empty: none)")
if(WEB_NODE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${WEB_NODE};--no-experimental-fetch;--stack-size=4096")
endif()
set(BUBBLEGRID_TEST_LINK_OPTIONS -sASYNCIFY=1 -sNODERAWFS=1 -sENVIRONMENT=node -sINITIAL_MEMORY=67108864
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node-env.js")
# Whose change must link the test programs again.
set(BUBBLEGRID_TEST_LINK_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/node-env.js")
