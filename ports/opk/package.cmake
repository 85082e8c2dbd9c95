# The package for OpenDingux and RetroFW, in builds with ports/opk/toolchain.cmake.
#   opk-package  bubblegrid.opk in the build folder: a squashfs image, which the launchers mount
#                and start Exec from, holding the stripped executable bubblegrid, its 32 x 32
#                icon bubblegrid.png, the plain-text manual manual.txt (ports/common/manual.cmake), the
#                licence LICENSE.txt, and one desktop entry per firmware, default.gcw0.desktop
#                (OpenDingux) and default.retrofw.desktop (RetroFW), both ports/opk/opk.desktop.
#   opk-check    checks the image and what it holds (ports/opk/check.sh).
# mksquashfs and unsquashfs come with Debian's squashfs-tools.
set(opk_stage ${CMAKE_BINARY_DIR}/opk-package)
set(opk_file ${CMAKE_BINARY_DIR}/bubblegrid.opk)
set(opk_icon ${CMAKE_SOURCE_DIR}/assets/icon-32.png)
set(opk_desktop ${CMAKE_SOURCE_DIR}/ports/opk/opk.desktop)
set(opk_manual ${CMAKE_BINARY_DIR}/manual/opk/manual.txt)
include(${CMAKE_CURRENT_LIST_DIR}/../common/manual.cmake)
bubblegrid_manual(opk ${opk_manual})

find_program(MKSQUASHFS mksquashfs PATHS /usr/sbin /sbin)
if(MKSQUASHFS)
  # gzip: the one compressor every squashfs kernel driver has; both firmwares' kernels read it,
  # while xz, lzo, lz4 and zstd depend on how each kernel was configured. Everything is root's
  # (-all-root), as the mounted image is on the device, and nothing of an old image is kept.
  set(opk_pack ${MKSQUASHFS} ${opk_stage} ${opk_file} -all-root -noappend -no-xattrs
    -comp gzip -quiet -no-progress)
else()
  set(opk_pack ${CMAKE_COMMAND} -E echo "opk-package: no mksquashfs: install Debian's squashfs-tools"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()

add_custom_command(OUTPUT ${opk_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${opk_stage} ${opk_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${opk_stage}
  COMMAND ${CMAKE_STRIP} -o ${opk_stage}/bubblegrid $<TARGET_FILE:bubblegrid>
  COMMAND ${CMAKE_COMMAND} -E copy ${opk_icon} ${opk_stage}/bubblegrid.png
  COMMAND ${CMAKE_COMMAND} -E copy ${opk_manual} ${opk_stage}/manual.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${opk_stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${opk_desktop} ${opk_stage}/default.gcw0.desktop
  COMMAND ${CMAKE_COMMAND} -E copy ${opk_desktop} ${opk_stage}/default.retrofw.desktop
  COMMAND ${opk_pack}
  DEPENDS bubblegrid ${opk_icon} ${opk_manual} ${opk_desktop} ${CMAKE_SOURCE_DIR}/LICENSE
  COMMENT "Packing bubblegrid.opk"
  VERBATIM)
add_custom_target(opk-package DEPENDS ${opk_file})

string(REGEX REPLACE "readelf$" "" opk_tools "${CMAKE_READELF}")
add_custom_target(opk-check
  COMMAND ${CMAKE_SOURCE_DIR}/ports/opk/check.sh --tools ${opk_tools} ${opk_file}
  VERBATIM)
add_dependencies(opk-check opk-package)
