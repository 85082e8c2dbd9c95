# Toolchain file for the JZ47xx handhelds running OpenDingux or RetroFW (MIPS32 little-endian,
# 320 x 240, SDL 1.2 and SDL_mixer 1.2 in the firmware), whose games ship as OPK files:
#   cmake -S . -B build-opk -DCMAKE_TOOLCHAIN_FILE=ports/opk/toolchain.cmake -DOPK_SDK=/opt/gcw0-toolchain
#   cmake --build build-opk --target opk-package opk-check
#
# The SDK layout it expects, buildroot-style (OpenDingux's and RetroFW's SDKs are made so):
#   ${OPK_SDK}/bin/mipsel-VENDOR-linux-LIBC-gcc, g++, strip, readelf, ...
#       the cross compiler and binutils (or in usr/bin/, as older buildroots have them)
#   a sysroot with SDL 1.2 and SDL_mixer 1.2 installed with prefix /usr, headers, libraries and
#   pkg-config files: ${OPK_SDK}/mipsel-VENDOR-linux-LIBC/sysroot, or the only */sysroot
#   or usr/*/sysroot folder in the SDK, or ${OPK_SDK}/sysroot.
#
# Settings (cache variables, or the environment variable OPK_SDK; the old names OPENDINGUX_SDK
# and so on are read too):
#   OPK_SDK               the SDK's root (required)
#   OPK_TOOLCHAIN_PREFIX  the tools' name prefix, e.g. mipsel-gcw0-linux-uclibc-; default: the
#                         one mipsel-*linux-*g++ in the SDK's bin/ (a bare mipsel-linux- alias
#                         beside it is passed over)
#   OPK_SYSROOT           the sysroot, found as above by default
#   OPK_EMULATOR          a qemu-user program (qemu-mipsel) that runs what the SDK builds on
#                         this machine, with the sysroot as its library root, for the tests;
#                         empty (the default): the tests are left out. ports/opk/sdk.sh lays
#                         out a stand-in SDK that has one.
# The game is linked dynamically: the firmwares carry SDL and SDL_mixer, and OPKs use theirs.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(OPK TRUE)

# Before the port had one name these settings were OPENDINGUX_*; those are still read, for a
# release.
foreach(setting SDK TOOLCHAIN_PREFIX SYSROOT EMULATOR)
  if(NOT DEFINED OPK_${setting} AND DEFINED OPENDINGUX_${setting})
    set(OPK_${setting} "${OPENDINGUX_${setting}}")
  endif()
endforeach()
if(NOT DEFINED ENV{OPK_SDK} AND DEFINED ENV{OPENDINGUX_SDK})
  set(ENV{OPK_SDK} "$ENV{OPENDINGUX_SDK}")
endif()

# try_compile projects read this file again, without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
  OPK_SDK OPK_TOOLCHAIN_PREFIX OPK_SYSROOT OPK_EMULATOR)

if(NOT OPK_SDK AND DEFINED ENV{OPK_SDK})
  set(OPK_SDK "$ENV{OPK_SDK}")
endif()
if(NOT OPK_SDK OR NOT IS_DIRECTORY "${OPK_SDK}")
  message(FATAL_ERROR "ports/opk/toolchain.cmake: set OPK_SDK to the SDK's root (found: '${OPK_SDK}')")
endif()
get_filename_component(OPK_SDK "${OPK_SDK}" ABSOLUTE)
set(OPK_SDK "${OPK_SDK}" CACHE PATH "The OpenDingux or RetroFW SDK's root")

if(IS_DIRECTORY "${OPK_SDK}/bin")
  set(bin "${OPK_SDK}/bin")
else()
  set(bin "${OPK_SDK}/usr/bin")
endif()
if(NOT OPK_TOOLCHAIN_PREFIX)
  file(GLOB compilers RELATIVE "${bin}" "${bin}/mipsel-*linux-*g++")
  list(FILTER compilers INCLUDE REGEX "^mipsel-([A-Za-z0-9_]+-)?linux-([A-Za-z0-9_]+-)?g\\+\\+$")
  list(TRANSFORM compilers REPLACE "g\\+\\+$" "")
  list(LENGTH compilers count)
  if(count GREATER 1)
    list(REMOVE_ITEM compilers mipsel-linux-)
    list(LENGTH compilers count)
  endif()
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "ports/opk/toolchain.cmake: OPK_SDK '${OPK_SDK}' has no single"
      " mipsel-*linux-*g++ in ${bin} (found: '${compilers}'); set OPK_SDK to the SDK's"
      " root, or OPK_TOOLCHAIN_PREFIX to the tools' name prefix")
  endif()
  set(OPK_TOOLCHAIN_PREFIX "${compilers}")
endif()
set(OPK_TOOLCHAIN_PREFIX "${OPK_TOOLCHAIN_PREFIX}" CACHE STRING "Name prefix of the SDK's tools")
string(REGEX REPLACE "-$" "" target "${OPK_TOOLCHAIN_PREFIX}")

if(NOT OPK_SYSROOT)
  file(GLOB sysroots LIST_DIRECTORIES true "${OPK_SDK}/*/sysroot" "${OPK_SDK}/usr/*/sysroot")
  list(FILTER sysroots INCLUDE REGEX "/sysroot$")
  list(LENGTH sysroots count)
  foreach(root "${OPK_SDK}/${target}/sysroot" "${OPK_SDK}/usr/${target}/sysroot")
    if(IS_DIRECTORY "${root}")
      set(OPK_SYSROOT "${root}")
    endif()
  endforeach()
  if(NOT OPK_SYSROOT AND count EQUAL 1)
    set(OPK_SYSROOT "${sysroots}")
  elseif(NOT OPK_SYSROOT AND IS_DIRECTORY "${OPK_SDK}/sysroot")
    set(OPK_SYSROOT "${OPK_SDK}/sysroot")
  endif()
endif()
if(NOT OPK_SYSROOT OR NOT EXISTS "${OPK_SYSROOT}/usr/include/SDL/SDL.h")
  message(FATAL_ERROR "ports/opk/toolchain.cmake: no sysroot with SDL 1.2 in OPK_SDK"
    " '${OPK_SDK}' (tried: '${OPK_SYSROOT}'; set OPK_SYSROOT to the one"
    " whose usr/include/SDL/SDL.h is there)")
endif()
set(OPK_SYSROOT "${OPK_SYSROOT}" CACHE PATH "Root the SDK's libraries are installed in with prefix /usr")
set(OPK_EMULATOR "" CACHE FILEPATH "qemu-user program that runs the SDK's executables here (empty: none)")

set(handheld_file ports/opk/toolchain.cmake)
set(handheld_tools "${bin}/${OPK_TOOLCHAIN_PREFIX}")
set(handheld_tool_vars "OPK_SDK, OPK_TOOLCHAIN_PREFIX")
set(handheld_sysroot "${OPK_SYSROOT}")
set(handheld_prefix "")
set(handheld_emulator "${OPK_EMULATOR}")
include("${CMAKE_CURRENT_LIST_DIR}/../common/handheld-target.cmake")

# No -march of our own: each firmware's SDK compiler already defaults to its own devices (the
# GCW Zero's to the JZ4770's MIPS32r2 and FPU, RetroFW's to the older JZ47xx it runs on), and one
# level forced here would either slow the newer devices or break the older ones. opk-check says
# which level the executable was built for.
