# Toolchain file for the GP2X handheld (ARM920T, Linux 2.4, SDL 1.2 and SDL_mixer 1.2):
#   cmake -S . -B build-gp2x -DCMAKE_TOOLCHAIN_FILE=cmake/gp2x.cmake -DGP2X_SDK=/opt/open2x/gcc-4.1.1-glibc-2.3.6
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
#                          out. tools/armel-sdk.sh lays out a stand-in SDK that has one.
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
  message(FATAL_ERROR "gp2x.cmake: set GP2X_SDK to the SDK's root (found: '${GP2X_SDK}')")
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

set(tools "${GP2X_SDK}/bin/${GP2X_TOOLCHAIN_PREFIX}")
if(NOT EXISTS "${tools}g++")
  message(FATAL_ERROR "gp2x.cmake: no compiler at ${tools}g++ (GP2X_SDK, GP2X_TOOLCHAIN_PREFIX)")
endif()
set(CMAKE_C_COMPILER "${tools}gcc")
set(CMAKE_CXX_COMPILER "${tools}g++")
set(CMAKE_STRIP "${tools}strip" CACHE FILEPATH "")
set(CMAKE_OBJDUMP "${tools}objdump" CACHE FILEPATH "")
set(CMAKE_READELF "${tools}readelf" CACHE FILEPATH "")
# The library folder of a Debian-style (multiarch) sysroot is named for the target.
string(REGEX REPLACE "-$" "" triple "${GP2X_TOOLCHAIN_PREFIX}")

# The ARM920T core: ARMv4T, no Thumb-2, no hardware barriers.
set(CMAKE_C_FLAGS_INIT "-march=armv4t -mtune=arm920t")
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -mtune=arm920t")

# Only the target's libraries and headers are looked for in the SDK; programs come from the host.
if(GP2X_SYSROOT)
  set(CMAKE_SYSROOT "${GP2X_SYSROOT}")
  set(CMAKE_FIND_ROOT_PATH "${GP2X_SYSROOT}")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${GP2X_SYSROOT}")
  set(pc_dirs "${GP2X_SYSROOT}/usr/lib/${triple}/pkgconfig" "${GP2X_SYSROOT}/usr/lib/pkgconfig"
    "${GP2X_SYSROOT}/usr/share/pkgconfig")
else()
  set(CMAKE_FIND_ROOT_PATH "${GP2X_PREFIX}")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(pc_dirs "${GP2X_PREFIX}/lib/pkgconfig" "${GP2X_PREFIX}/share/pkgconfig")
endif()
# The host's own .pc files must never answer for the target.
list(JOIN pc_dirs ":" pc_path)
set(ENV{PKG_CONFIG_LIBDIR} "${pc_path}")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(GP2X_STATIC)
  # Handheld games carry their libraries: link them in, with what they need in turn.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
  set(PKG_CONFIG_ARGN "--static")
  # Only archives are looked for; the platform's settings come after this file, so the choice
  # goes in a rules override, read once they are in.
  set(CMAKE_USER_MAKE_RULES_OVERRIDE "${CMAKE_CURRENT_LIST_DIR}/gp2x-static.cmake")
endif()

if(GP2X_EMULATOR)
  if(GP2X_SYSROOT)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${GP2X_EMULATOR};-L;${GP2X_SYSROOT}")
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR "${GP2X_EMULATOR}")
  endif()
endif()
