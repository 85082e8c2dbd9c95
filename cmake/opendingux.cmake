# Toolchain file for the JZ47xx handhelds running OpenDingux or RetroFW (MIPS32 little-endian,
# 320 x 240, SDL 1.2 and SDL_mixer 1.2 in the firmware), whose games ship as OPK files:
#   cmake -S . -B build-opk -DCMAKE_TOOLCHAIN_FILE=cmake/opendingux.cmake -DOPENDINGUX_SDK=/opt/gcw0-toolchain
#   cmake --build build-opk --target opk-package opk-check
#
# The SDK layout it expects, buildroot-style (OpenDingux's and RetroFW's SDKs are made so):
#   ${OPENDINGUX_SDK}/bin/mipsel-VENDOR-linux-LIBC-gcc, g++, strip, readelf, ...
#       the cross compiler and binutils (or in usr/bin/, as older buildroots have them)
#   a sysroot with SDL 1.2 and SDL_mixer 1.2 installed with prefix /usr, headers, libraries and
#   pkg-config files: ${OPENDINGUX_SDK}/mipsel-VENDOR-linux-LIBC/sysroot, or the only */sysroot
#   or usr/*/sysroot folder in the SDK, or ${OPENDINGUX_SDK}/sysroot.
#
# Settings (cache variables, or the environment variable OPENDINGUX_SDK):
#   OPENDINGUX_SDK               the SDK's root (required)
#   OPENDINGUX_TOOLCHAIN_PREFIX  the tools' name prefix, e.g. mipsel-gcw0-linux-uclibc-; default:
#                                the one mipsel-*linux-*g++ in the SDK's bin/ (a bare
#                                mipsel-linux- alias beside it is passed over)
#   OPENDINGUX_SYSROOT           the sysroot, found as above by default
#   OPENDINGUX_EMULATOR          a qemu-user program (qemu-mipsel) that runs what the SDK builds
#                                on this machine, with the sysroot as its library root, for the
#                                tests; empty (the default): the tests are left out.
#                                tools/mipsel-sdk.sh lays out a stand-in SDK that has one.
# The game is linked dynamically: the firmwares carry SDL and SDL_mixer, and OPKs use theirs.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(OPENDINGUX TRUE)

# try_compile projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
  OPENDINGUX_SDK OPENDINGUX_TOOLCHAIN_PREFIX OPENDINGUX_SYSROOT OPENDINGUX_EMULATOR)

if(NOT OPENDINGUX_SDK AND DEFINED ENV{OPENDINGUX_SDK})
  set(OPENDINGUX_SDK "$ENV{OPENDINGUX_SDK}")
endif()
if(NOT OPENDINGUX_SDK OR NOT IS_DIRECTORY "${OPENDINGUX_SDK}")
  message(FATAL_ERROR "opendingux.cmake: set OPENDINGUX_SDK to the SDK's root (found: '${OPENDINGUX_SDK}')")
endif()
get_filename_component(OPENDINGUX_SDK "${OPENDINGUX_SDK}" ABSOLUTE)
set(OPENDINGUX_SDK "${OPENDINGUX_SDK}" CACHE PATH "The OpenDingux or RetroFW SDK's root")

if(IS_DIRECTORY "${OPENDINGUX_SDK}/bin")
  set(bin "${OPENDINGUX_SDK}/bin")
else()
  set(bin "${OPENDINGUX_SDK}/usr/bin")
endif()
if(NOT OPENDINGUX_TOOLCHAIN_PREFIX)
  file(GLOB compilers RELATIVE "${bin}" "${bin}/mipsel-*linux-*g++")
  list(FILTER compilers INCLUDE REGEX "^mipsel-([A-Za-z0-9_]+-)?linux-([A-Za-z0-9_]+-)?g\\+\\+$")
  list(TRANSFORM compilers REPLACE "g\\+\\+$" "")
  list(LENGTH compilers count)
  if(count GREATER 1)
    list(REMOVE_ITEM compilers mipsel-linux-)
    list(LENGTH compilers count)
  endif()
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "opendingux.cmake: OPENDINGUX_SDK '${OPENDINGUX_SDK}' has no single"
      " mipsel-*linux-*g++ in ${bin} (found: '${compilers}'); set OPENDINGUX_SDK to the SDK's"
      " root, or OPENDINGUX_TOOLCHAIN_PREFIX to the tools' name prefix")
  endif()
  set(OPENDINGUX_TOOLCHAIN_PREFIX "${compilers}")
endif()
set(OPENDINGUX_TOOLCHAIN_PREFIX "${OPENDINGUX_TOOLCHAIN_PREFIX}" CACHE STRING "Name prefix of the SDK's tools")
string(REGEX REPLACE "-$" "" target "${OPENDINGUX_TOOLCHAIN_PREFIX}")

if(NOT OPENDINGUX_SYSROOT)
  file(GLOB sysroots LIST_DIRECTORIES true "${OPENDINGUX_SDK}/*/sysroot" "${OPENDINGUX_SDK}/usr/*/sysroot")
  list(FILTER sysroots INCLUDE REGEX "/sysroot$")
  list(LENGTH sysroots count)
  foreach(root "${OPENDINGUX_SDK}/${target}/sysroot" "${OPENDINGUX_SDK}/usr/${target}/sysroot")
    if(IS_DIRECTORY "${root}")
      set(OPENDINGUX_SYSROOT "${root}")
    endif()
  endforeach()
  if(NOT OPENDINGUX_SYSROOT AND count EQUAL 1)
    set(OPENDINGUX_SYSROOT "${sysroots}")
  elseif(NOT OPENDINGUX_SYSROOT AND IS_DIRECTORY "${OPENDINGUX_SDK}/sysroot")
    set(OPENDINGUX_SYSROOT "${OPENDINGUX_SDK}/sysroot")
  endif()
endif()
if(NOT OPENDINGUX_SYSROOT OR NOT EXISTS "${OPENDINGUX_SYSROOT}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "opendingux.cmake: no sysroot with SDL 1.2 in OPENDINGUX_SDK"
    " '${OPENDINGUX_SDK}' (tried: '${OPENDINGUX_SYSROOT}'; set OPENDINGUX_SYSROOT to the one"
    " whose usr/include/SDL/SDL.h is there)")
endif()
set(OPENDINGUX_SYSROOT "${OPENDINGUX_SYSROOT}" CACHE PATH "Root the SDK's libraries are installed in with prefix /usr")
set(OPENDINGUX_EMULATOR "" CACHE FILEPATH "qemu-user program that runs the SDK's executables here (empty: none)")

set(handheld_file opendingux.cmake)
set(handheld_tools "${bin}/${OPENDINGUX_TOOLCHAIN_PREFIX}")
set(handheld_tool_vars "OPENDINGUX_SDK, OPENDINGUX_TOOLCHAIN_PREFIX")
set(handheld_sysroot "${OPENDINGUX_SYSROOT}")
set(handheld_prefix "")
set(handheld_emulator "${OPENDINGUX_EMULATOR}")
include("${CMAKE_CURRENT_LIST_DIR}/handheld-target.cmake")

# No -march of our own: each firmware's SDK compiler already defaults to its own devices (the
# GCW Zero's to the JZ4770's MIPS32r2 and FPU, RetroFW's to the older JZ47xx it runs on), and one
# level forced here would either slow the newer devices or break the older ones. opk-check says
# which level the executable was built for.
