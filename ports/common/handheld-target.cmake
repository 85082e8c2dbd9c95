# What the handhelds' toolchain files (the GP2X's, the OPK's and PortMaster's) share: the SDK's
# tools, where the target's libraries and pkg-config files are looked for, and the emulator for the
# tests. The including file sets:
#   handheld_file      its own name, for messages
#   handheld_tools     the tools' path and name prefix, e.g. /opt/sdk/bin/mipsel-gcw0-linux-uclibc-
#   handheld_tool_vars the settings that make up handheld_tools, for messages
#   handheld_sysroot   a root the libraries are installed in with prefix /usr, or empty
#   handheld_prefix    the prefix the libraries are installed in when there is no sysroot
#   handheld_emulator  a qemu-user program that runs the target's programs here, or empty

if(NOT EXISTS "${handheld_tools}g++")
  message(FATAL_ERROR "${handheld_file}: no compiler at ${handheld_tools}g++ (${handheld_tool_vars})")
endif()
set(CMAKE_C_COMPILER "${handheld_tools}gcc")
set(CMAKE_CXX_COMPILER "${handheld_tools}g++")
set(CMAKE_STRIP "${handheld_tools}strip" CACHE FILEPATH "")
set(CMAKE_OBJDUMP "${handheld_tools}objdump" CACHE FILEPATH "")
set(CMAKE_READELF "${handheld_tools}readelf" CACHE FILEPATH "")
# The library folder of a Debian-style (multiarch) sysroot is named for the target.
get_filename_component(triple "${handheld_tools}" NAME)
string(REGEX REPLACE "-$" "" triple "${triple}")

# Only the target's libraries and headers are looked for in the SDK; programs come from the host.
if(handheld_sysroot)
  set(CMAKE_SYSROOT "${handheld_sysroot}")
  set(CMAKE_FIND_ROOT_PATH "${handheld_sysroot}")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "${handheld_sysroot}")
  set(pc_dirs "${handheld_sysroot}/usr/lib/${triple}/pkgconfig" "${handheld_sysroot}/usr/lib/pkgconfig"
    "${handheld_sysroot}/usr/share/pkgconfig")
else()
  set(CMAKE_FIND_ROOT_PATH "${handheld_prefix}")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(pc_dirs "${handheld_prefix}/lib/pkgconfig" "${handheld_prefix}/share/pkgconfig")
endif()
# The host's own .pc files must never answer for the target.
list(JOIN pc_dirs ":" pc_path)
set(ENV{PKG_CONFIG_LIBDIR} "${pc_path}")
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(handheld_emulator)
  if(handheld_sysroot)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${handheld_emulator};-L;${handheld_sysroot}")
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR "${handheld_emulator}")
  endif()
endif()
