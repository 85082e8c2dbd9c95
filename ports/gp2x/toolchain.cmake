# Toolchain file for the GP2X handheld (ARM920T, Linux 2.4, SDL 1.2 and SDL_mixer 1.2):
#   cmake -S . -B build-gp2x -DCMAKE_TOOLCHAIN_FILE=ports/gp2x/toolchain.cmake -DGP2X_SDK=/opt/open2x/gcc-4.1.1-glibc-2.3.6
#   cmake --build build-gp2x --target gp2x-package gp2x-check
#
# The SDK layout it expects, open2x-style:
#   ${GP2X_SDK}/bin/${GP2X_TOOLCHAIN_PREFIX}gcc, g++, strip, objdump, readelf, ...
#       the cross compiler and binutils; they know their own C library
#   SDL 1.2 and SDL_mixer 1.2, headers, libraries and pkg-config files (sdl.pc, SDL_mixer.pc),
#   installed in one of two ways:
#     in a sysroot, with prefix /usr: ${GP2X_SYSROOT}/usr/include/SDL/SDL.h,
#       ${GP2X_SYSROOT}/usr/lib[/TRIPLE]/libSDL.a and pkgconfig/sdl.pc. GP2X_SYSROOT defaults to
#       ${GP2X_SDK}/sysroot when that folder exists; the compiler then builds against it
#       (--sysroot) and pkg-config prefixes its paths with it;
#     or in a prefix of their own, with the real paths in their .pc files, as the open2x
#       library pack installs them into the SDK itself: ${GP2X_PREFIX}/include/SDL/SDL.h,
#       ${GP2X_PREFIX}/lib/libSDL.a and lib/pkgconfig/sdl.pc. GP2X_PREFIX defaults to
#       ${GP2X_SDK}; it is used when there is no sysroot.
#
# Settings (cache variables, or the environment variable GP2X_SDK):
#   GP2X_SDK               the SDK's root (required)
#   GP2X_TOOLCHAIN_PREFIX  the tools' name prefix, default arm-open2x-linux-
#   GP2X_SYSROOT           see above
#   GP2X_PREFIX            see above
#   GP2X_STATIC            link everything statically, as handheld games ship (default ON)
#   GP2X_EMULATOR          a qemu-user program (qemu-arm) that runs what the SDK builds on this
#                          machine, with the sysroot as its library root, for the tests; empty
#                          (the default): nothing built here runs here, and the tests are left
#                          out. ports/gp2x/sdk.sh lays out a stand-in SDK that has one.
# The tests also need C++17; the build leaves them out when the compiler has none (gcc 4.x).

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(GP2X TRUE)

# try_compile projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
  GP2X_SDK GP2X_TOOLCHAIN_PREFIX GP2X_SYSROOT GP2X_PREFIX GP2X_STATIC GP2X_EMULATOR)

if(NOT GP2X_SDK AND DEFINED ENV{GP2X_SDK})
  set(GP2X_SDK "$ENV{GP2X_SDK}")
endif()
if(NOT GP2X_SDK OR NOT IS_DIRECTORY "${GP2X_SDK}")
  message(FATAL_ERROR "ports/gp2x/toolchain.cmake: set GP2X_SDK to the SDK's root (found: '${GP2X_SDK}')")
endif()
set(GP2X_SDK "${GP2X_SDK}" CACHE PATH "The GP2X SDK's root")
set(GP2X_TOOLCHAIN_PREFIX "arm-open2x-linux-" CACHE STRING "Name prefix of the SDK's tools")
option(GP2X_STATIC "Link the executables statically" ON)
set(GP2X_EMULATOR "" CACHE FILEPATH "qemu-user program that runs the SDK's executables here (empty: none)")
if(NOT DEFINED GP2X_SYSROOT AND IS_DIRECTORY "${GP2X_SDK}/sysroot")
  set(GP2X_SYSROOT "${GP2X_SDK}/sysroot")
endif()
set(GP2X_SYSROOT "${GP2X_SYSROOT}" CACHE PATH "Root the SDK's libraries are installed in with prefix /usr (empty: none)")
set(GP2X_PREFIX "${GP2X_SDK}" CACHE PATH "Prefix the SDK's libraries are installed in, when there is no sysroot")

# The tools, where the libraries are looked for, and the emulator: as for the other handhelds.
set(handheld_file ports/gp2x/toolchain.cmake)
set(handheld_tools "${GP2X_SDK}/bin/${GP2X_TOOLCHAIN_PREFIX}")
set(handheld_tool_vars "GP2X_SDK, GP2X_TOOLCHAIN_PREFIX")
set(handheld_sysroot "${GP2X_SYSROOT}")
set(handheld_prefix "${GP2X_PREFIX}")
set(handheld_emulator "${GP2X_EMULATOR}")
include("${CMAKE_CURRENT_LIST_DIR}/../common/handheld-target.cmake")

# The ARM920T core: ARMv4T, no Thumb-2, no hardware barriers.
set(CMAKE_C_FLAGS_INIT "-march=armv4t -mtune=arm920t")
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -mtune=arm920t")

if(GP2X_STATIC)
  # Handheld games carry their libraries: link them in, with what they need in turn.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
  set(PKG_CONFIG_ARGN "--static")
  # Only archives are looked for; the platform's settings come after this file, so the choice
  # goes in a rules override, read once they are in.
  set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/../common/static-libraries.cmake")
endif()
