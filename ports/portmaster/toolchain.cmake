# Toolchain file for the ARM Linux handhelds whose firmwares install games through PortMaster
# (aarch64, 640 x 480 and larger screens, SDL 2 in the firmware; the port brings sdl12-compat as
# its SDL 1.2 and an SDL_mixer of its own):
#   cmake -S . -B build-portmaster -DCMAKE_TOOLCHAIN_FILE=ports/portmaster/toolchain.cmake -DPORTMASTER_SDK=DIR
#   cmake --build build-portmaster --target portmaster-package portmaster-check
#
# The SDK layout it expects (ports/portmaster/sdk.sh lays out a stand-in from Debian's packages):
#   ${PORTMASTER_SDK}/bin/aarch64-linux-gnu-gcc, g++, strip, readelf, objdump, ...
#       the cross compiler and binutils, building against the sysroot by default
#   ${PORTMASTER_SDK}/sysroot  glibc, SDL 1.2 and SDL_mixer 1.2 headers, libraries and pkg-config
#       files with prefix /usr; its glibc is the oldest the port runs on, and its libstdc++.so.6,
#       if it has one, the one the game links against
#   ${PORTMASTER_SDK}/port-libs  what the port bundles: libSDL-1.2.so.0 (sdl12-compat),
#       libSDL_mixer-1.2.so.0, and their licences in licenses/
#
# Settings (cache variables, or the environment variable PORTMASTER_SDK):
#   PORTMASTER_SDK               the SDK's root (required)
#   PORTMASTER_TOOLCHAIN_PREFIX  the tools' name prefix; default aarch64-linux-gnu-
#   PORTMASTER_SYSROOT           the sysroot; default ${PORTMASTER_SDK}/sysroot
#   PORTMASTER_LIBS              the libraries the port bundles; default ${PORTMASTER_SDK}/port-libs
#   PORTMASTER_EMULATOR          a qemu-user program (qemu-aarch64) that runs what the SDK builds
#                                on this machine, with the sysroot as its library root, for the
#                                tests; empty (the default): the tests are left out.
# libstdc++ is the firmware's, linked dynamically, and the port ships no copy.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PORTMASTER TRUE)

# try_compile projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
  PORTMASTER_SDK PORTMASTER_TOOLCHAIN_PREFIX PORTMASTER_SYSROOT PORTMASTER_LIBS PORTMASTER_EMULATOR)

if(NOT PORTMASTER_SDK AND DEFINED ENV{PORTMASTER_SDK})
  set(PORTMASTER_SDK "$ENV{PORTMASTER_SDK}")
endif()
if(NOT PORTMASTER_SDK OR NOT IS_DIRECTORY "${PORTMASTER_SDK}")
  message(FATAL_ERROR "ports/portmaster/toolchain.cmake: set PORTMASTER_SDK to the SDK's root (found: '${PORTMASTER_SDK}')")
endif()
get_filename_component(PORTMASTER_SDK "${PORTMASTER_SDK}" ABSOLUTE)
set(PORTMASTER_SDK "${PORTMASTER_SDK}" CACHE PATH "The PortMaster build's SDK root")

if(NOT PORTMASTER_TOOLCHAIN_PREFIX)
  set(PORTMASTER_TOOLCHAIN_PREFIX aarch64-linux-gnu-)
endif()
set(PORTMASTER_TOOLCHAIN_PREFIX "${PORTMASTER_TOOLCHAIN_PREFIX}" CACHE STRING "Name prefix of the SDK's tools")
# The defaults follow PORTMASTER_SDK; only a folder set by hand is kept in the cache.
set(PORTMASTER_SYSROOT "" CACHE PATH "Root the SDK's libraries are installed in with prefix /usr (empty: PORTMASTER_SDK/sysroot)")
set(PORTMASTER_LIBS "" CACHE PATH "The libraries the port bundles, with licenses/ (empty: PORTMASTER_SDK/port-libs)")
set(pm_sysroot "${PORTMASTER_SYSROOT}")
if(NOT pm_sysroot)
  set(pm_sysroot "${PORTMASTER_SDK}/sysroot")
endif()
if(NOT EXISTS "${pm_sysroot}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "ports/portmaster/toolchain.cmake: no sysroot with SDL 1.2 in PORTMASTER_SDK"
    " '${PORTMASTER_SDK}' (tried: '${pm_sysroot}'; set PORTMASTER_SYSROOT to the one"
    " whose usr/include/SDL/SDL.h is there)")
endif()
set(pm_libs "${PORTMASTER_LIBS}")
if(NOT pm_libs)
  set(pm_libs "${PORTMASTER_SDK}/port-libs")
endif()
set(PORTMASTER_EMULATOR "" CACHE FILEPATH "qemu-user program that runs the SDK's executables here (empty: none)")

set(handheld_file ports/portmaster/toolchain.cmake)
set(handheld_tools "${PORTMASTER_SDK}/bin/${PORTMASTER_TOOLCHAIN_PREFIX}")
set(handheld_tool_vars "PORTMASTER_SDK, PORTMASTER_TOOLCHAIN_PREFIX")
set(handheld_sysroot "${pm_sysroot}")
set(handheld_prefix "")
set(handheld_emulator "${PORTMASTER_EMULATOR}")
include("${CMAKE_CURRENT_LIST_DIR}/../common/handheld-target.cmake")

# libstdc++ and libgcc_s are the firmware's, as PortMaster's ports take them: the game needs
# nothing of libstdc++ newer than the oldest firmware has (ports/portmaster/check.sh measures it).
# It links against the sysroot's libstdc++.so.6 where the sysroot has one but no libstdc++.so:
# the compiler's own may need a newer glibc than the sysroot's (the stand-in's is bookworm's).
set(pm_cxx "${pm_sysroot}/usr/lib/aarch64-linux-gnu/libstdc++")
if(EXISTS "${pm_cxx}.so.6" AND NOT EXISTS "${pm_cxx}.so")
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/sysroot-libstdc++")
  file(CREATE_LINK "${pm_cxx}.so.6" "${CMAKE_BINARY_DIR}/sysroot-libstdc++/libstdc++.so" SYMBOLIC)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-L${CMAKE_BINARY_DIR}/sysroot-libstdc++")
endif()
# The test programs are C++17 from a compiler newer than the sysroot's libstdc++, and run only
# here: they link it in.
set(BUBBLEGRID_TEST_LINK_OPTIONS -static-libstdc++)
# That static libstdc++ wants a few glibc 2.32+ symbols, which GoogleTest reaches
# (ports/portmaster/sdk.sh).
if(EXISTS "${PORTMASTER_SDK}/test-compat.o")
  set(BUBBLEGRID_TEST_LIBRARIES "${PORTMASTER_SDK}/test-compat.o")
endif()
