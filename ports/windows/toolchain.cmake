# Toolchain file for 64-bit Windows, with Debian's mingw-w64 cross compilers (posix threads):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=ports/windows/toolchain.cmake -DWINDOWS_SDK=DIR
#   cmake --build build-windows --target windows-package windows-check
#
# The SDK it expects is a prefix holding SDL 1.2 and SDL_mixer 1.2 (and GoogleTest for the tests)
# as static libraries, built for x86_64-w64-mingw32: ${WINDOWS_SDK}/include/SDL/SDL.h,
# ${WINDOWS_SDK}/lib/libSDL.a and lib/pkgconfig/sdl.pc. ports/windows/sdk.sh builds one from
# Debian's source packages.
#
# Settings (cache variables, or the environment variables of the same names):
#   WINDOWS_SDK        the SDK's prefix (required)
#   WINDOWS_TOOLCHAIN_PREFIX  the cross tools' name prefix, default x86_64-w64-mingw32-
#   WINDOWS_EMULATOR   a program that runs Windows executables here (wine64, found by default),
#                      for the tests, in the prefix build-folder/wine-prefix; empty: the tests
#                      are left out
#
# Everything is linked statically, the C and C++ runtimes and the threads library too: the
# executable needs no DLL beside it, only Windows' own.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(WINDOWS TRUE)

# try_compile projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WINDOWS_SDK WINDOWS_TOOLCHAIN_PREFIX WINDOWS_EMULATOR)

foreach(setting WINDOWS_SDK WINDOWS_EMULATOR)
  if(NOT ${setting} AND DEFINED ENV{${setting}})
    set(${setting} "$ENV{${setting}}")
  endif()
endforeach()
if(NOT WINDOWS_SDK OR NOT IS_DIRECTORY "${WINDOWS_SDK}")
  message(FATAL_ERROR "ports/windows/toolchain.cmake: set WINDOWS_SDK to the SDK's prefix (found: '${WINDOWS_SDK}';"
    " ports/windows/sdk.sh builds one)")
endif()
get_filename_component(WINDOWS_SDK "${WINDOWS_SDK}" ABSOLUTE)
if(NOT EXISTS "${WINDOWS_SDK}/include/SDL/SDL.h" OR NOT EXISTS "${WINDOWS_SDK}/lib/libSDL.a"
    OR NOT EXISTS "${WINDOWS_SDK}/lib/pkgconfig/sdl.pc")
  message(FATAL_ERROR "ports/windows/toolchain.cmake: WINDOWS_SDK '${WINDOWS_SDK}' holds no static SDL 1.2"
    " (include/SDL/SDL.h, lib/libSDL.a, lib/pkgconfig/sdl.pc; ports/windows/sdk.sh builds one)")
endif()
set(WINDOWS_SDK "${WINDOWS_SDK}" CACHE PATH "The Windows SDK's prefix")
set(WINDOWS_TOOLCHAIN_PREFIX "x86_64-w64-mingw32-" CACHE STRING "Name prefix of the cross tools")

# The posix thread model: the tests use std::thread.
find_program(windows_cxx "${WINDOWS_TOOLCHAIN_PREFIX}g++-posix")
if(NOT windows_cxx)
  message(FATAL_ERROR "ports/windows/toolchain.cmake: no ${WINDOWS_TOOLCHAIN_PREFIX}g++-posix (Debian's"
    " g++-mingw-w64-x86-64-posix)")
endif()
set(CMAKE_C_COMPILER "${WINDOWS_TOOLCHAIN_PREFIX}gcc-posix")
set(CMAKE_CXX_COMPILER "${WINDOWS_TOOLCHAIN_PREFIX}g++-posix")
set(CMAKE_RC_COMPILER "${WINDOWS_TOOLCHAIN_PREFIX}windres")
set(CMAKE_STRIP "${WINDOWS_TOOLCHAIN_PREFIX}strip" CACHE FILEPATH "")
set(CMAKE_OBJDUMP "${WINDOWS_TOOLCHAIN_PREFIX}objdump" CACHE FILEPATH "")

# Only the SDK's libraries and headers are looked for there; programs come from the host, and
# the host's own .pc files never answer for the target.
set(CMAKE_FIND_ROOT_PATH "${WINDOWS_SDK}")
set(ENV{PKG_CONFIG_LIBDIR} "${WINDOWS_SDK}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN "--static")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Archives only; the platform's settings come after this file, hence the override.
set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/../common/static-libraries.cmake")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

if(NOT DEFINED WINDOWS_EMULATOR)
  find_program(WINDOWS_EMULATOR NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(NOT WINDOWS_EMULATOR)
    set(WINDOWS_EMULATOR "")
  endif()
endif()
set(WINDOWS_EMULATOR "${WINDOWS_EMULATOR}" CACHE FILEPATH "Program that runs Windows executables here, wine64 (empty: none)")
# wine runs the build's programs (the tests' discovery too) in a throwaway prefix of the build
# folder's own, without its install prompts for .NET and Gecko and without its debug chatter.
# A program that passed its tests and then took wine down as it ended, or that wine failed to
# start, runs once more (ports/windows/wine-run.sh).
if(WINDOWS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR env "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix"
    WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=" bash "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh"
    "${WINDOWS_EMULATOR}")
endif()
