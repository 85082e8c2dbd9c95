# Toolchain file for the Linux archive, bubblegrid-VERSION-linux-x86_64.tar.gz: the desktop game
# built on this x86-64 machine over an older sysroot, so that it needs no newer glibc than the
# systems it is for, with the SDL libraries it bundles beside it:
#   cmake -S . -B build-linux -DCMAKE_TOOLCHAIN_FILE=ports/linux/toolchain.cmake -DLINUX_SDK=DIR
#   cmake --build build-linux --target linux-package linux-check
#
# The SDK layout it expects (ports/linux/sdk.sh lays it out from Debian's packages):
#   ${LINUX_SDK}/bin/x86_64-linux-gnu-gcc, g++, strip, readelf
#       compilers that build against the sysroot by default
#   ${LINUX_SDK}/sysroot  glibc, SDL 1.2, SDL_mixer 1.2 and X11 headers, libraries and pkg-config
#       files with prefix /usr; its glibc headers decide which symbol versions the game takes
#   ${LINUX_SDK}/port-libs  what the archive bundles: libSDL-1.2.so.0 (sdl12-compat),
#       libSDL_mixer-1.2.so.0, sdl2/libSDL2-2.0.so.0, and their licences in licenses/
#
# Settings (cache variables, or the environment variable LINUX_SDK):
#   LINUX_SDK   the SDK's root (required)
#   LINUX_LIBS  the libraries the archive bundles; default ${LINUX_SDK}/port-libs
# The game is the desktop's (BUBBLEGRID_PLATFORM desktop): the same record row, the same play.
# libstdc++ is linked in, since the systems' own differ in age. The suite runs in the desktop's
# own build; this one builds the package alone.

set(LINUX_PORT TRUE)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LINUX_SDK LINUX_LIBS)

if(NOT LINUX_SDK AND DEFINED ENV{LINUX_SDK})
  set(LINUX_SDK "$ENV{LINUX_SDK}")
endif()
if(NOT LINUX_SDK OR NOT IS_DIRECTORY "${LINUX_SDK}")
  message(FATAL_ERROR "ports/linux/toolchain.cmake: set LINUX_SDK to the SDK's root (found: '${LINUX_SDK}')")
endif()
get_filename_component(LINUX_SDK "${LINUX_SDK}" ABSOLUTE)
set(LINUX_SDK "${LINUX_SDK}" CACHE PATH "The Linux archive's SDK root")
set(lx_tools "${LINUX_SDK}/bin/x86_64-linux-gnu-")
if(NOT EXISTS "${lx_tools}g++")
  message(FATAL_ERROR "ports/linux/toolchain.cmake: no compiler at ${lx_tools}g++ (LINUX_SDK)")
endif()
set(lx_sysroot "${LINUX_SDK}/sysroot")
if(NOT EXISTS "${lx_sysroot}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "ports/linux/toolchain.cmake: no sysroot with SDL 1.2 in LINUX_SDK '${LINUX_SDK}'"
    " (no ${lx_sysroot}/usr/include/SDL/SDL.h)")
endif()
set(LINUX_LIBS "" CACHE PATH "The libraries the archive bundles, with licenses/ (empty: LINUX_SDK/port-libs)")
set(lx_libs "${LINUX_LIBS}")
if(NOT lx_libs)
  set(lx_libs "${LINUX_SDK}/port-libs")
endif()

set(CMAKE_C_COMPILER "${lx_tools}gcc")
set(CMAKE_CXX_COMPILER "${lx_tools}g++")
set(CMAKE_STRIP "${lx_tools}strip" CACHE FILEPATH "")
set(CMAKE_READELF "${lx_tools}readelf" CACHE FILEPATH "")
# Only the sysroot's libraries, headers and pkg-config files; programs come from the host.
set(CMAKE_SYSROOT "${lx_sysroot}")
set(CMAKE_FIND_ROOT_PATH "${lx_sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${lx_sysroot}")
set(ENV{PKG_CONFIG_LIBDIR} "${lx_sysroot}/usr/lib/x86_64-linux-gnu/pkgconfig:${lx_sysroot}/usr/lib/pkgconfig:${lx_sysroot}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# -static-libgcc would take a symbol of the host's newer glibc; libgcc_s is on every system.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++")
set(BUBBLEGRID_TESTS OFF CACHE BOOL "Build the tests (the desktop build runs them)" FORCE)
